/*
 * Writes JSON in two ways that share the indentation of two blanks and the quoting. A TJson is a
 * tree built in memory and written whole by Dump; a TJsonStream writes brackets and keys as the
 * calls arrive and keeps only a stack of open levels. Stream calls must nest: a Key before each
 * member of an object and one End for each Begin.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace vexa {

TJson::TJson() : Kind(TKind::Null) {}
TJson::TJson(bool value) : Kind(TKind::Bool), BoolValue(value) {}
TJson::TJson(int value) : Kind(TKind::Integer), IntValue(value) {}
TJson::TJson(int64_t value) : Kind(TKind::Integer), IntValue(value) {}
TJson::TJson(uint64_t value) : Kind(TKind::Unsigned), UnsignedValue(value) {}
TJson::TJson(double value) : Kind(TKind::Real), RealValue(value) {}
// Without this overload a string literal would become a bool, since C++ prefers the built-in
// conversion from a pointer over building a std::string.
TJson::TJson(const char* value) : Kind(TKind::String), Text(value) {}
TJson::TJson(std::string value) : Kind(TKind::String), Text(std::move(value)) {}

TJson TJson::Array() {
  TJson json;
  json.Kind = TKind::Array;
  return json;
}

TJson TJson::Object() {
  TJson json;
  json.Kind = TKind::Object;
  return json;
}

TJson& TJson::Push(TJson value) {
  Members.emplace_back(std::string(), std::move(value));
  return *this;
}

// Appends without looking for the key, so members keep the order of the calls and a key set twice
// is written twice.
TJson& TJson::Set(const std::string& key, TJson value) {
  Members.emplace_back(key, std::move(value));
  return *this;
}

std::string TJson::Dump() const {
  std::ostringstream out;
  Write(out, 0);
  out << '\n';
  return out.str();
}

bool TJson::HoldsContainer() const {
  for (const auto& member : Members)
    if (member.second.IsContainer()) return true;
  return false;
}

void TJson::Write(std::ostream& out, int indent) const {
  if (!IsContainer()) {
    WriteScalar(out);
    return;
  }
  const bool isObject = Kind == TKind::Object;
  // A container of scalars stays on one line, as [1, 2] does. In [[1, 2], [3]] the outer array
  // holds containers, so each inner one gets its own line, indented by two blanks.
  const bool multiLine = HoldsContainer();
  const std::string inner(size_t(indent + 2), ' ');
  out << (isObject ? '{' : '[');
  for (size_t i = 0; i < Members.size(); ++i) {
    if (i > 0) out << (multiLine ? "," : ", ");
    if (multiLine) out << '\n' << inner;
    if (isObject) out << JsonQuote(Members[i].first) << ": ";
    Members[i].second.Write(out, indent + 2);
  }
  if (multiLine && !Members.empty()) out << '\n' << std::string(size_t(indent), ' ');
  out << (isObject ? '}' : ']');
}

void TJson::WriteScalar(std::ostream& out) const {
  switch (Kind) {
    case TKind::Null: out << "null"; break;
    case TKind::Bool: out << (BoolValue ? "true" : "false"); break;
    case TKind::Integer: out << IntValue; break;
    case TKind::Unsigned: out << UnsignedValue; break;
    case TKind::Real: {
      // JSON has no infinity or NaN; none of the tool's figures should produce one.
      if (!std::isfinite(RealValue)) {
        out << "null";
        break;
      }
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%.6f", RealValue);
      out << buffer;
      break;
    }
    case TKind::String: out << JsonQuote(Text); break;
    default: break;
  }
}

void TJsonStream::Begin(bool isObject) {
  // Has to run before the push: the comma and the line break belong to the enclosing level, whose
  // count it raises.
  StartMember();
  Out << (isObject ? '{' : '[');
  Levels.push_back({isObject, 0});
}

void TJsonStream::Key(const std::string& key) {
  TLevel& level = Levels.back();
  if (level.Members++ > 0) Out << ',';
  NewLine(Levels.size());
  Out << JsonQuote(key) << ": ";
  KeyWritten = true;
}

void TJsonStream::Value(const TJson& value) {
  StartMember();
  value.Write(Out, int(2 * Levels.size()));
  if (Levels.empty()) Out << '\n';
}

void TJsonStream::End() {
  const TLevel level = Levels.back();
  Levels.pop_back();
  // The level is already popped, so the bracket is indented like the line that opened it; an empty
  // container closes at once as {} or [].
  if (level.Members > 0) NewLine(Levels.size());
  Out << (level.IsObject ? '}' : ']');
  if (Levels.empty()) Out << '\n';
}

// An object's member starts with its key; an array's starts on a line of its own.
void TJsonStream::StartMember() {
  // After Key the comma and line break are already written, and at the top level nothing precedes
  // the value.
  if (KeyWritten || Levels.empty()) {
    KeyWritten = false;
    return;
  }
  TLevel& level = Levels.back();
  if (level.Members++ > 0) Out << ',';
  NewLine(Levels.size());
}

void TJsonStream::NewLine(size_t depth) { Out << '\n' << std::string(2 * depth, ' '); }

std::string JsonQuote(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters; UTF-8
  // text is copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace vexa
