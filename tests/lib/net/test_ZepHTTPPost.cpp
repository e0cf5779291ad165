/*
 * Exercises CZepHTTPPost against the local TestServer and SilentServer. Each test calls Init with
 * server, file, mode and timeout, then Post with a body and a reply buffer, and in polled mode
 * calls Update until the state leaves waiting and starting. The fixture owns one TestServer and a
 * 256-byte reply buffer, and its TearDown clears any mapping set through the static
 * SetServerAddress so it does not reach the next test. The tests cover the bytes sent, URL
 * composition, name mapping and redirects, reply cutting, refused and silent servers, the three
 * modes, the state codes and the cap on initialized objects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/net/ZepHTTPPost.h"
#include "tests/lib/net/NetTestServers.h"

namespace {

using namespace nettest;

// Polls until the post has finished (or 10 s have passed).
int Finish(CZepHTTPPost& post) {
  // Calls Update every 5 ms for at most 2000 rounds (about 10 s), stopping as soon as the state is
  // neither waiting nor starting post.
  int state = post.Update();
  for (int i = 0; i < 2000 && (CZepHTTPPost::IsStateWaiting(state) || state == ZEPHTTPPOST_STARTING_POST); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    state = post.Update();
  }
  return state;
}

class ZepHTTPPostTest : public ::testing::Test {
 protected:
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }
  TestServer m_server;
  // Reply buffer for most tests; every reply read into it is shorter than 256 bytes.
  char m_sReply[256] = "";
};

TEST_F(ZepHTTPPostTest, SendsTheFormAndReadsTheReply) {
  CZepHTTPPost post;
  // Polled mode with a 5-second timeout; the test advances the post by calling Update.
  ASSERT_EQ(post.Init(m_server.Address().c_str(), "ZepEcho/Servlet", ZEPHTTPPOST_MODE_POLLED, 5),
            ZEPHTTPPOST_INITIALIZED);
  EXPECT_EQ(post.GetState(), ZEPHTTPPOST_INITIALIZED);
  // Bytes are sent exactly, a NUL and high bytes included.
  const char body[] = "a=1&b=\xE9\0z";
  // The length is given, so the NUL and the bytes after it are sent.
  ASSERT_EQ(post.Post(body, sizeof(body) - 1, m_sReply, sizeof(m_sReply)), ZEPHTTPPOST_STARTING_POST);
  ASSERT_EQ(Finish(post), ZEPHTTPPOST_COMPLETED);
  Seen seen = m_server.Last();
  EXPECT_EQ(seen.sMethod, "POST");
  EXPECT_EQ(seen.sTarget, "/ZepEcho/Servlet");
  EXPECT_EQ(seen.sContentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.sExpect, "");
  EXPECT_EQ(seen.sBody, std::string(body, sizeof(body) - 1));
  // The reply is read as a C string, so it stops at the echoed NUL: "reply to a=1&b=" plus the
  // high byte.
  EXPECT_EQ(std::string(m_sReply), std::string("reply to a=1&b=\xE9"));
  // The count covers the whole reply: 9 for "reply to " plus the 9 body bytes, 18 in all.
  EXPECT_EQ(post.GetNumBytesRead(), 9 + sizeof(body) - 1);
  // GetURL returns the server string exactly as Init was given it.
  EXPECT_STREQ(post.GetURL(), m_server.Address().c_str());

  // Finished: the object posts again, and late polls keep the outcome.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(post.Update(), ZEPHTTPPOST_COMPLETED);
  // This overload takes the body as a C string, with no length.
  ASSERT_EQ(post.Post("second", m_sReply, sizeof(m_sReply)), ZEPHTTPPOST_STARTING_POST);
  ASSERT_EQ(Finish(post), ZEPHTTPPOST_COMPLETED);
  EXPECT_STREQ(m_sReply, "reply to second");
}

TEST_F(ZepHTTPPostTest, ComposesTheURL) {
  struct Case {
    const char* server;
    const char* file;
    const char* url;
  } cases[] = {
      {"scores.example", "path/x", "http://scores.example/path/x"},
      {"scores.example/", "path", "http://scores.example/path"},
      {"scores.example/", "/path", "http://scores.example//path"},
      {"scores.example", "/path", "http://scores.example/path"},
      {"http://scores.example:81", "p", "http://scores.example:81/p"},
      {"scores.example", "a%20b c%41", "http://scores.example/a%20b%20cA"},
      {"scores.example", "100%", "http://scores.example/100%25"},
      {"scores.example", "q?x=1&y=[2]", "http://scores.example/q?x=1&y=[2]"},
      {"scores.example", "caf\xC3\xA9", "http://scores.example/caf%C3%A9"},
  };
  for (const Case& c : cases) EXPECT_EQ(CZepHTTPPost::ComposeURL(c.server, c.file), c.url) << c.server << c.file;

  // What goes over the wire: an escape once, a blank escaped.
  CZepHTTPPost post;
  // The file starts with '/', and that slash is not doubled.
  ASSERT_EQ(post.Init(m_server.Address().c_str(), "/a%20b c", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
  post.Post("x", m_sReply, sizeof(m_sReply));
  ASSERT_EQ(Finish(post), ZEPHTTPPOST_COMPLETED);
  EXPECT_EQ(m_server.Last().sTarget, "/a%20b%20c");
}

TEST_F(ZepHTTPPostTest, EveryServerNameReachesTheMappedAddress) {
  // Without a names list, any host name given to Init goes to the mapped address, while the Host
  // header keeps the name.
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  CZepHTTPPost post;
  ASSERT_EQ(post.Init("try2.srv7.scores.example", "board", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
  post.Post("x=1", m_sReply, sizeof(m_sReply));
  ASSERT_EQ(Finish(post), ZEPHTTPPOST_COMPLETED);
  EXPECT_EQ(m_server.Last().sHost, "try2.srv7.scores.example");
  EXPECT_STREQ(m_sReply, "reply to x=1");
}

// A 500 reply still counts as completed, and its body is the reply.
TEST_F(ZepHTTPPostTest, StatusIsNotJudgedAndRedirectsAreFollowed) {
  CZepHTTPPost broken;
  ASSERT_EQ(broken.Init(m_server.Address().c_str(), "broken", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
  broken.Post("x", m_sReply, sizeof(m_sReply));
  EXPECT_EQ(Finish(broken), ZEPHTTPPOST_COMPLETED);
  EXPECT_STREQ(m_sReply, "server broke");

  CZepHTTPPost moved;
  ASSERT_EQ(moved.Init(m_server.Address().c_str(), "moved", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
  moved.Post("x", m_sReply, sizeof(m_sReply));
  EXPECT_EQ(Finish(moved), ZEPHTTPPOST_COMPLETED);
  // The 302 that set_redirect sends by default is followed as a GET, whose handler answers "got
  // /landed".
  EXPECT_EQ(m_server.Last().sTarget, "/landed");
  EXPECT_STREQ(m_sReply, "got /landed");

  // A post that must reach only its own server takes the redirect as its
  // reply and goes nowhere else.
  CZepHTTPPost kept;
  // Set before Init.
  kept.SetFollowRedirects(false);
  ASSERT_EQ(kept.Init(m_server.Address().c_str(), "moved", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
  kept.Post("x", m_sReply, sizeof(m_sReply));
  EXPECT_EQ(Finish(kept), ZEPHTTPPOST_COMPLETED);
  // The last request is the original one, so the redirect was not followed.
  EXPECT_EQ(m_server.Last().sTarget, "/moved");
}

// The score server's names go to its address, redirects included (each
// name to its own address); a post limited to a suffix follows a redirect
// only to a name under it, and takes any other redirect as its reply.
TEST_F(ZepHTTPPostTest, TheServersNamesReachItsAddressAndRedirectsStayWithinTheirSuffix) {
  // Host names under the listed suffix are sent to the test server's address.
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str(), {"scores.example"});
  // Builds a new post for each call, sets the optional redirect suffix before Init, posts x=1 and
  // returns the final state; m_sReply keeps the reply.
  auto post = [&](const char* server, const std::string& file, const char* suffix = nullptr) {
    CZepHTTPPost p;
    p.SetRedirectSuffix(suffix);
    EXPECT_EQ(p.Init(server, file.c_str(), ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
    p.Post("x=1", m_sReply, sizeof(m_sReply));
    return Finish(p);
  };
  ASSERT_EQ(post("try2.srv7.scores.example", "board"), ZEPHTTPPOST_COMPLETED);
  EXPECT_EQ(m_server.Last().sHost, "try2.srv7.scores.example");
  EXPECT_STREQ(m_sReply, "reply to x=1");

  // 307 repeats the post at another of the server's names.
  ASSERT_EQ(post("try1.srv1.scores.example", "redirect?to=http://try3.srv9.scores.example/landed&code=307",
                 "scores.example"),
            ZEPHTTPPOST_COMPLETED);
  // The Host header shows that the new name also went through the mapped address.
  EXPECT_EQ(m_server.Last().sHost, "try3.srv9.scores.example");
  // The method stays POST across the 307.
  EXPECT_EQ(m_server.Last().sMethod, "POST");
  EXPECT_STREQ(m_sReply, "reply to x=1");
  // 303 fetches the new place.
  ASSERT_EQ(post("try1.srv1.scores.example", "redirect?to=http://try1.srv2.scores.example/seen&code=303"),
            ZEPHTTPPOST_COMPLETED);
  // The GET handler's "got" prefix shows that the 303 changed the method.
  EXPECT_STREQ(m_sReply, "got /seen");

  // Outside the suffix (this server by its bare address): not followed.
  const std::string away = "redirect?to=http://" + m_server.Address() + "/landed&code=307";
  ASSERT_EQ(post("try1.srv1.scores.example", away, "scores.example"), ZEPHTTPPOST_COMPLETED);
  // The last request is the redirecting one, so the redirect outside the suffix was not followed.
  EXPECT_EQ(m_server.Last().sTarget, "/" + away);
  // Without a suffix the same redirect is followed.
  ASSERT_EQ(post("try1.srv1.scores.example", away), ZEPHTTPPOST_COMPLETED);
  EXPECT_EQ(m_server.Last().sTarget, "/landed");
  // The followed redirect reached the bare address as its own host.
  EXPECT_EQ(m_server.Last().sHost, m_server.Address());
}

TEST_F(ZepHTTPPostTest, ReplyIsCutAtSizeMinusOneAndTerminated) {
  // Each buffer has one '#' byte past the size given to Post; the 10000-byte /big reply must be
  // cut to size-1 bytes plus a NUL.
  for (unsigned long size : {1ul, 2ul, 100ul, 9999ul, 10001ul}) {
    std::vector<char> reply(size + 1, '#');
    CZepHTTPPost post;
    ASSERT_EQ(post.Init(m_server.Address().c_str(), "big", ZEPHTTPPOST_MODE_POLLED, 5), ZEPHTTPPOST_INITIALIZED);
    post.Post("x", reply.data(), size);
    ASSERT_EQ(Finish(post), ZEPHTTPPOST_COMPLETED) << size;
    // Size 1 leaves room for the NUL alone (0 bytes), 100 gives 99, and 10001 fits the whole
    // 10000-byte reply.
    unsigned long expected = size - 1 < 10000 ? size - 1 : 10000;
    EXPECT_EQ(post.GetNumBytesRead(), expected);
    EXPECT_EQ(strlen(reply.data()), expected);
    EXPECT_EQ(reply[size], '#') << "wrote past the buffer";
  }
}

// A refused connection must end with no-internet well within 2 s, long before the 30-second
// timeout.
TEST_F(ZepHTTPPostTest, RefusedConnectionFailsAtOnce) {
  std::string closed = ClosedAddress();
  CZepHTTPPost post;
  ASSERT_EQ(post.Init(closed.c_str(), "x", ZEPHTTPPOST_MODE_POLLED, 30), ZEPHTTPPOST_INITIALIZED);
  auto start = std::chrono::steady_clock::now();
  post.Post("x", m_sReply, sizeof(m_sReply));
  EXPECT_EQ(Finish(post), ZEPHTTPPOST_ERROR_NO_INTERNET);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(CZepHTTPPost::IsStateError(post.GetState()));
}

TEST_F(ZepHTTPPostTest, SilentServerRunsIntoTheDeadline) {
  SilentServer silent;
  CZepHTTPPost post;
  ASSERT_EQ(post.Init(silent.Address().c_str(), "x", ZEPHTTPPOST_MODE_POLLED, 1), ZEPHTTPPOST_INITIALIZED);
  post.Post("x", m_sReply, sizeof(m_sReply));
  // The first Update after Post already reports waiting to read, because the silent server took
  // the connection.
  EXPECT_EQ(post.Update(), ZEPHTTPPOST_WAITING_READ_FILE);
  // A second post while the first waits is refused and leaves it alone.
  EXPECT_EQ(post.Post("y", m_sReply, sizeof(m_sReply)), ZEPHTTPPOST_ERROR_BUSY);
  EXPECT_EQ(post.GetState(), ZEPHTTPPOST_WAITING_READ_FILE);
  auto start = std::chrono::steady_clock::now();
  // With a 1-second timeout the state must turn to timeout within 2.1 s.
  EXPECT_EQ(Finish(post), ZEPHTTPPOST_ERROR_TIMEOUT);
  EXPECT_LE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2100));
}

TEST_F(ZepHTTPPostTest, BlockingAndThreadedModes) {
  CZepHTTPPost blocking;
  ASSERT_EQ(blocking.Init(m_server.Address().c_str(), "b", ZEPHTTPPOST_MODE_BLOCKING, 5), ZEPHTTPPOST_INITIALIZED);
  // In blocking mode Post itself returns the finished state.
  EXPECT_EQ(blocking.Post("blocking", m_sReply, sizeof(m_sReply)), ZEPHTTPPOST_COMPLETED);
  EXPECT_STREQ(m_sReply, "reply to blocking");

  char reply[64] = "";
  CZepHTTPPost threaded;
  ASSERT_EQ(threaded.Init(m_server.Address().c_str(), "t", ZEPHTTPPOST_MODE_THREADED, 5), ZEPHTTPPOST_INITIALIZED);
  // In threaded mode Post returns at once, and the loop below waits up to 4 s for completion.
  EXPECT_EQ(threaded.Post("threaded", reply, sizeof(reply)), ZEPHTTPPOST_STARTING_POST);
  int state = threaded.GetState();
  for (int i = 0; i < 400 && state != ZEPHTTPPOST_COMPLETED; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = threaded.Update();
  }
  EXPECT_EQ(state, ZEPHTTPPOST_COMPLETED);
  EXPECT_STREQ(reply, "reply to threaded");

  // Ended while waiting on a silent server: the worker stops promptly.
  SilentServer silent;
  CZepHTTPPost stuck;
  // The timeout is 30 s, so a prompt Term shows the worker was stopped instead of waited out.
  ASSERT_EQ(stuck.Init(silent.Address().c_str(), "t", ZEPHTTPPOST_MODE_THREADED, 30), ZEPHTTPPOST_INITIALIZED);
  stuck.Post("x", reply, sizeof(reply));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto start = std::chrono::steady_clock::now();
  stuck.Term();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  // After Term the object is no longer initialized.
  EXPECT_FALSE(stuck.GetInitialized());
}

// GetStateText gives "none" for an unknown code. In the table rows, codes 0x1xxxx are waiting,
// 0x2xxxx are errors, 0x3xxxx are neither, and 0x1 is completed.
TEST(ZepHTTPPostStates, CodesAndRefusals) {
  EXPECT_STREQ(CZepHTTPPost::GetStateText(0x20011), "error timeout");
  EXPECT_STREQ(CZepHTTPPost::GetStateText(0x30002), "starting post");
  EXPECT_STREQ(CZepHTTPPost::GetStateText(0x12345), "none");
  struct Case {
    int state;
    bool waiting, error, completed;
  } cases[] = {
      {0x0, false, false, false},     {0x1, false, false, true},       {0x10001, true, false, false},
      {0x10005, true, false, false},  {0x20005, false, true, false},   {0x20011, false, true, false},
      {0x30001, false, false, false}, {0x30002, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CZepHTTPPost::IsStateWaiting(c.state), c.waiting) << c.state;
    EXPECT_EQ(CZepHTTPPost::IsStateError(c.state), c.error) << c.state;
    EXPECT_EQ(CZepHTTPPost::IsStateCompleted(c.state), c.completed) << c.state;
  }

  char reply[8];
  CZepHTTPPost post;
  // Before Init, Post, Update and GetState all report not initialized, and GetURL gives nullptr.
  EXPECT_EQ(post.Post("x", reply, sizeof(reply)), ZEPHTTPPOST_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(post.Update(), ZEPHTTPPOST_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(post.GetState(), ZEPHTTPPOST_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(post.GetURL(), nullptr);
  // A zero timeout, mode 0 or 4, an empty server and a null file are each refused, and none of
  // them leaves the object initialized.
  EXPECT_EQ(post.Init("h", "f", 2, 0), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
  EXPECT_EQ(post.Init("h", "f", 0, 5), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
  EXPECT_EQ(post.Init("h", "f", 4, 5), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
  EXPECT_EQ(post.Init("", "f", 2, 5), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
  EXPECT_EQ(post.Init("h", nullptr, 2, 5), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
  EXPECT_FALSE(post.GetInitialized());
  ASSERT_EQ(post.Init("h", "f", 2, 5), ZEPHTTPPOST_INITIALIZED);
  // A second Init on an initialized object is refused.
  EXPECT_EQ(post.Init("h", "f", 2, 5), ZEPHTTPPOST_ERROR_ALREADY_INITIALIZED);
  // No reply buffer to terminate: refused rather than written out of bounds.
  EXPECT_EQ(post.Post("x", reply, 0), ZEPHTTPPOST_ERROR_INVALID_PARAMETERS);
}

// Only 32 objects can be initialized at once; the 33rd is refused until Term on one of them frees
// a place.
TEST(ZepHTTPPostStates, ThirtyTwoPostsAtOnce) {
  std::vector<CZepHTTPPost> posts(33);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(posts[i].Init("h", "f", 2, 5), ZEPHTTPPOST_INITIALIZED) << i;
  EXPECT_EQ(posts[32].Init("h", "f", 2, 5), ZEPHTTPPOST_ERROR_NO_CALLBACK_CONTEXT_INFO_REC);
  posts[0].Term();
  EXPECT_EQ(posts[32].Init("h", "f", 2, 5), ZEPHTTPPOST_INITIALIZED);
}

}  // namespace
