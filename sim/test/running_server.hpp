#pragma once
// A dev server running on a free port of 127.0.0.1, with a small site of its
// own, for the tests that talk to it over real sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "sim/src/server.hpp"

namespace sim::test {

// A running server on a free port, with a small site of its own.
class RunningServer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("toneloom-sim-test-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "site" / "fonts");
    write("site/index.html", "<!doctype html><title>t</title>");
    write("site/app.mjs", "export {};");
    write("site/core.wasm", std::string("\0asm", 4));
    write("site/fonts/a.woff2", "wOF2");
    write("secret.txt", "not served");
    write("models.xml", "<Catalog Name=\"AMP\"></Catalog>");
    ServerConfig c = config();
    c.port = 0;
    c.site = (dir_ / "site").string();
    c.model_list = (dir_ / "models.xml").string();
    server_ = std::make_unique<DevServer>(c);
    std::promise<std::uint16_t> bound;
    auto port = bound.get_future();
    thread_ = std::thread([&, this] {
      std::string why;
      bool started = false;
      server_->run(why, [&](std::uint16_t p) {
        started = true;
        bound.set_value(p);
      });
      if (!started) bound.set_value(0);
    });
    port_ = port.get();
    ASSERT_NE(port_, 0);
  }
  // What the server is started with; a test's fixture may add to it.
  virtual ServerConfig config() { return {}; }
  void TearDown() override {
    server_->stop();
    thread_.join();
    std::filesystem::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }

  std::filesystem::path dir_;
  std::unique_ptr<DevServer> server_;
  std::thread thread_;
  std::uint16_t port_ = 0;
};

// A plain TCP connection to the server, for what a well-behaved client
// never sends: nothing at all, half a request, a body without end.
class RawConnection {
 public:
  explicit RawConnection(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  // False once the server no longer takes what is sent.
  bool send(const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      ssize_t n = ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Whether the server has closed its end, waiting at most `ms` for it.
  bool closed_within(int ms) {
    char buffer[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, ms) <= 0) return false;
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
      received_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // What the server sent so far, waiting at most `ms` for the first bytes.
  const std::string& received(int ms) {
    char buffer[4096];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, ms) > 0) {
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received_.append(buffer, static_cast<std::size_t>(n));
      ms = 50;
    }
    return received_;
  }

 private:
  int fd_;
  bool connected_ = false;
  std::string received_;
};

}  // namespace sim::test
