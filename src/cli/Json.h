#pragma once
// A small JSON value whose object members keep the order they were added in, so that
// every output of the tool lists its keys in the documented order.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

class TJson {
public:
  TJson();  // null
  TJson(bool value);
  TJson(int value);
  TJson(int64_t value);
  TJson(uint64_t value);
  TJson(double value);
  TJson(const char* value);
  TJson(std::string value);

  static TJson Array();
  static TJson Object();

  // Appends to an array.
  TJson& Push(TJson value);
  // Appends a member to an object; keys are not checked for repeats.
  TJson& Set(const std::string& key, TJson value);

  // Two-space indentation; an array or object that holds no array or object is written
  // on one line, which keeps long lists of small records readable.
  std::string Dump() const;
  // The value as Dump lays it out, its inner lines indented by indent spaces, straight
  // onto the stream; no line break after it.
  void Write(std::ostream& out, int indent) const;

private:
  enum class TKind { Null, Bool, Integer, Unsigned, Real, String, Array, Object };
  TKind Kind;
  bool BoolValue = false;
  int64_t IntValue = 0;
  uint64_t UnsignedValue = 0;
  double RealValue = 0;
  std::string Text;
  std::vector<std::pair<std::string, TJson>> Members;  // array elements have empty keys

  bool IsContainer() const { return Kind == TKind::Array || Kind == TKind::Object; }
  bool HoldsContainer() const;
  void WriteScalar(std::ostream& out) const;
};

// A document too long to hold as one value, written part by part in Dump's layout: the
// containers opened here always take one line per member, and each member given as a
// TJson is laid out by its own rule. Nothing is kept but the open containers.
class TJsonStream {
public:
  explicit TJsonStream(std::ostream& out) : Out(out) {}

  void BeginObject() { Begin(true); }
  void BeginArray() { Begin(false); }
  // The key of the next member of the open object.
  void Key(const std::string& key);
  void Value(const TJson& value);
  // Closes the innermost open container; the outermost ends with a line break.
  void End();

private:
  struct TLevel {
    bool IsObject;
    size_t Members;
  };
  std::ostream& Out;
  std::vector<TLevel> Levels;
  bool KeyWritten = false;

  void Begin(bool isObject);
  void StartMember();
  void NewLine(size_t depth);
};

// The text as a JSON string literal, quotes included.
std::string JsonQuote(const std::string& text);

}  // namespace vexa
