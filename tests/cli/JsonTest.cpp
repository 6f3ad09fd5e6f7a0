// The JSON writer behind every --json output.

#include <gtest/gtest.h>

#include <sstream>

#include "Json.h"

namespace vexa {

TEST(Json, KeepsMemberOrderAndWritesSmallContainersOnOneLine) {
  // The root and "list" hold containers that are not empty, so they spread over several lines,
  // while arrays and objects of plain values stay on one. A default TJson is null, reals get six
  // decimals, and the largest uint64_t would lose digits if it passed through a double or turn
  // negative as a signed number.
  TJson json = TJson::Object()
                   .Set("zeta", 1)
                   .Set("alpha", TJson::Array().Push(2).Push(-3))
                   .Set("list", TJson::Array().Push(TJson::Object().Set("b", true).Set("a", TJson())))
                   .Set("empty", TJson::Array())
                   .Set("real", 0.25)
                   .Set("big", uint64_t(18446744073709551615ull));
  EXPECT_EQ(json.Dump(),
            "{\n"
            "  \"zeta\": 1,\n"
            "  \"alpha\": [2, -3],\n"
            "  \"list\": [\n"
            "    {\"b\": true, \"a\": null}\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"real\": 0.250000,\n"
            "  \"big\": 18446744073709551615\n"
            "}\n");
}

TEST(Json, EscapesStrings) {
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and the f would become part of it. The two bytes of the UTF-8 letter pass through unescaped.
  EXPECT_EQ(JsonQuote("a\"b\\c\nd\te\x01"
                      "f\xc3\xa4"),
            "\"a\\\"b\\\\c\\nd\\te\\u0001f\xc3\xa4\"");
}

// A streamed document reads exactly as the same document dumped whole.
TEST(Json, StreamWritesTheLayoutOfDump) {
  const TJson point = TJson::Object().Set("owner", -1).Set("lines", 0);
  const TJson whole = TJson::Object()
                          .Set("width", 2)
                          .Set("pair", TJson::Array().Push(1).Push(2))
                          .Set("lists", TJson::Array().Push(TJson::Array().Push(point)).Push(TJson::Array()))
                          .Set("points", TJson::Array().Push(point).Push(point));
  std::ostringstream out;
  TJsonStream json(out);
  json.BeginObject();
  json.Key("width");
  json.Value(2);
  json.Key("pair");
  json.Value(TJson::Array().Push(1).Push(2));
  json.Key("lists");
  json.BeginArray();
  json.BeginArray();
  json.Value(point);
  json.End();
  // An array closed without a value must still come out as [], although nothing is known of its
  // contents when it is opened.
  json.BeginArray();
  json.End();
  json.End();
  json.Key("points");
  json.BeginArray();
  json.Value(point);
  json.Value(point);
  json.End();
  json.End();
  EXPECT_EQ(out.str(), whole.Dump());
}

}  // namespace vexa
