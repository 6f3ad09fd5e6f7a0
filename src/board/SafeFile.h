#pragma once
// Files read and written without surprises: a reader never blocks on a pipe or device and
// never takes a folder for an empty file, and a writer never leaves a half-written file
// in place of a good one.

#include <string>

namespace vexa {

// Opens path for reading only when it is a regular file (a link to one counts). Opening
// does not wait for a writer, so a named pipe is refused at once instead of hanging.
// Returns the descriptor, or -1 with errno set; ENODEV stands for "no regular file" and
// EISDIR for a folder.
int OpenRegularFile(const std::string& path);

// Reads from the descriptor until the end, a read error or limit + 1 bytes, whichever
// comes first; false (errno set) on a read error. bytes holds what was read.
bool ReadUpTo(int fd, size_t limit, std::string& bytes);

// Writes bytes to temp, pushes them to the disk, and renames temp over target only when
// every step succeeded; otherwise temp is removed and target keeps what it held. False
// with errno set on failure. A link planted at temp is refused, not followed, since its
// name is easy to guess.
bool ReplaceFile(const std::string& target, const std::string& temp, const std::string& bytes);

// This process's temporary file for a file being replaced in folder:
// "<folder>/<prefix><process id>.tmp" ("<prefix>..." alone for an empty folder).
std::string TemporaryPath(const std::string& folder, const std::string& prefix);

// Removes every regular file "<prefix><process id>.tmp" in folder ("." when empty) whose
// process has ended: a write killed part-way leaves its temporary file behind, and no
// one else has a use for it. A live process's file is its write in progress and stays.
void RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix);

// Writes all bytes to the descriptor; false with errno set when one write fails.
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace vexa
