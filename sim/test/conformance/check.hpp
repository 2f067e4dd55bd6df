#pragma once
// The checks of the conformance tests. Natively they are GoogleTest's; in
// the wasm build of the same tests (which has no GoogleTest) a few macros of
// the same names and meaning stand in, and every failure goes to the host
// through the import test.fail.
#ifndef __wasm__
#include <gtest/gtest.h>
#else
#include <string_view>

namespace check {

using Body = void (*)();
void add(const char* name, Body body);
void fail(const char* file, int line, const char* what);
struct Added {
  Added(const char* name, Body body) { add(name, body); }
};
// While one lives, failures carry its text.
struct Trace {
  explicit Trace(const char* what);
  ~Trace();
};

}  // namespace check

#define CHECK_JOIN2(a, b) a##b
#define CHECK_JOIN(a, b) CHECK_JOIN2(a, b)
#define TEST(suite, name)                                                   \
  static void suite##_##name();                                             \
  static const ::check::Added suite##_##name##_added(#suite "." #name, &suite##_##name); \
  static void suite##_##name()
#define CHECK_THAT(ok, text, on_fail)                            \
  do {                                                           \
    if (!(ok)) {                                                 \
      ::check::fail(__FILE__, __LINE__, text);                   \
      on_fail;                                                   \
    }                                                            \
  } while (0)
#define EXPECT_TRUE(x) CHECK_THAT((x), #x, (void)0)
#define EXPECT_FALSE(x) CHECK_THAT(!(x), "!(" #x ")", (void)0)
#define EXPECT_EQ(a, b) CHECK_THAT((a) == (b), #a " == " #b, (void)0)
#define EXPECT_NE(a, b) CHECK_THAT((a) != (b), #a " != " #b, (void)0)
#define EXPECT_LE(a, b) CHECK_THAT((a) <= (b), #a " <= " #b, (void)0)
#define EXPECT_GT(a, b) CHECK_THAT((a) > (b), #a " > " #b, (void)0)
#define ASSERT_TRUE(x) CHECK_THAT((x), #x, return)
#define ASSERT_EQ(a, b) CHECK_THAT((a) == (b), #a " == " #b, return)
#define SCOPED_TRACE(text) const ::check::Trace CHECK_JOIN(trace_, __LINE__)(text)
#endif
