// The dev server against pages of other sites and clients that misbehave:
// foreign names and origins are refused, idle connections are let go, and no
// body passes the limit, however it is sent.
#include <httplib.h>

#include <chrono>
#include <vector>

#include "running_server.hpp"

namespace sim::test {
namespace {

const std::string kIdentifyHex = "f021257f4d502d321100000500f7";

TEST_F(RunningServer, RequestsForOtherNamesOrFromOtherSitesAreRefused) {
  const std::string own = "127.0.0.1:" + std::to_string(port_);
  const std::string local = "localhost:" + std::to_string(port_);
  struct Case {
    const char* what;
    std::string method, path, host;
    httplib::Headers headers;
    int status;
  };
  const Case cases[] = {
      {"the page itself", "GET", "/", own, {}, 200},
      {"the page by its local name", "GET", "/", local, {}, 200},
      {"the name in capitals", "GET", "/", "LOCALHOST:" + std::to_string(port_), {}, 200},
      {"its own POST", "POST", "/midi", own, {{"Origin", "http://" + own}}, 200},
      {"its own POST by the local name", "POST", "/midi/send", local, {{"Origin", "http://" + local}}, 200},
      {"a POST without an Origin (a tool, not a page)", "POST", "/midi", own, {}, 200},
      {"a rebound name", "GET", "/pedal/current", "attacker.example:" + std::to_string(port_), {}, 403},
      {"a rebound name posting", "POST", "/midi", "attacker.example:" + std::to_string(port_), {}, 403},
      {"the right name at another port", "GET", "/", "127.0.0.1:1", {}, 403},
      {"no port", "GET", "/", "127.0.0.1", {}, 403},
      {"another site's page posting", "POST", "/midi", own, {{"Origin", "https://attacker.example"}}, 403},
      {"another port's page posting", "POST", "/midi", own, {{"Origin", "http://127.0.0.1:1"}}, 403},
      {"a sandboxed page posting", "POST", "/midi/send", own, {{"Origin", "null"}}, 403},
      {"another site's page taking the stream", "GET", "/midi/stream", own, {{"Origin", "https://attacker.example"}}, 403},
      {"another site's page without an Origin", "GET", "/pedal/current", own, {{"Sec-Fetch-Site", "cross-site"}}, 403},
      {"a method the server has no use for", "PUT", "/midi", own, {}, 405},
      {"a POST anywhere else", "POST", "/index.html", own, {}, 404},
  };
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers = c.headers;
    headers.emplace("Host", c.host);
    httplib::Result res = c.method == "GET"    ? client.Get(c.path.c_str(), headers)
                          : c.method == "POST" ? client.Post(c.path.c_str(), headers, kIdentifyHex, "text/plain")
                                               : client.Put(c.path.c_str(), headers, kIdentifyHex, "text/plain");
    if (c.path == "/midi/stream" && c.status == 200) continue;
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
    if (c.status == 403) {
      EXPECT_EQ(res->get_header_value("Connection"), "close") << c.what;
    }
  }
  // The rebound page learns nothing of the pedal.
  httplib::Client client("127.0.0.1", port_);
  auto res = client.Get("/pedal/current", {{"Host", "attacker.example:" + std::to_string(port_)}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.find("record"), std::string::npos);
}

TEST_F(RunningServer, IdleConnectionsNeitherBlockThePageNorStayForEver) {
  // More idle connections than the 14 that used to take every worker, some
  // saying nothing and some stopping halfway through their request's head.
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int k = 0; k < 30; ++k) {
    idle.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(idle.back()->connected());
    if (k % 2) {
      ASSERT_TRUE(idle.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n"));
    }
  }
  // The page's own link gets through while they are all still held.
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(2, 0);
  auto res = client.Post("/midi", kIdentifyHex, "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_FALSE(res->body.empty());
  for (auto& c : idle) EXPECT_FALSE(c->closed_within(0)) << "an idle connection was closed before the page was answered";
  // Then the server lets each of them go, a few seconds on.
  for (auto& c : idle) EXPECT_TRUE(c->closed_within(12000));
  // And a kept-alive connection that goes quiet after a request too.
  RawConnection kept(port_);
  ASSERT_TRUE(kept.send("GET /app.mjs HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n\r\n"));
  EXPECT_NE(kept.received(2000).find("200 OK"), std::string::npos);
  EXPECT_TRUE(kept.closed_within(12000));
}

TEST_F(RunningServer, NoBodyPassesTheLimitEvenInChunks) {
  const std::string head = "POST /midi HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                           "\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
  // A small chunked body is read whole and answered.
  {
    RawConnection c(port_);
    ASSERT_TRUE(c.send(head + "1c\r\n" + kIdentifyHex + "\r\n0\r\n\r\n"));
    const std::string& got = c.received(2000);
    EXPECT_NE(got.find("200 OK"), std::string::npos) << got;
    EXPECT_NE(got.find("f021257f4d502d3212000005000005f7"), std::string::npos) << got;
  }
  // One of 100 MB is refused after its first MiB, and the server stops
  // reading it: the sending fails long before its end.
  RawConnection c(port_);
  ASSERT_TRUE(c.send(head));
  const std::string chunk = "10000\r\n" + std::string(0x10000, 'f') + "\r\n";  // 64 KiB of hex
  std::size_t sent = 0;
  while (sent < 100u << 20 && c.send(chunk)) sent += 0x10000;
  EXPECT_LT(sent, 8u << 20) << "the server read on far past the limit";
  const std::string& got = c.received(2000);
  EXPECT_NE(got.find("413"), std::string::npos) << got.substr(0, 200);
  EXPECT_NE(got.find("larger than 1048576 bytes"), std::string::npos);
  // A length over the limit is refused as well, and the server still answers.
  httplib::Client client("127.0.0.1", port_);
  auto big = client.Post("/midi/send", std::string((1u << 20) + 2, 'f'), "text/plain");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
  auto fine = client.Post("/midi", kIdentifyHex, "text/plain");
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->status, 200);
}

}  // namespace
}  // namespace sim::test
