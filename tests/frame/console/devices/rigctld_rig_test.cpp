/*
 * Checks the rig client from the text up: first the parsing of the setting and of answer lines as
 * plain functions, then whole questions asked over real loopback sockets. The socket tests script
 * a TestServer, whose single thread serves one connection at a time, and point a RigctldRig at its
 * port. Because replies hold the connection open by default, a second question is served only once
 * the client has closed the first connection. Expected faults are compared by their beginning
 * where a port or other detail follows. Deadlines are long where an answer must come and short
 * where the wait itself is under test.
 */
#include "frame/console/devices/rigctld_rig.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace qsopad::test {

namespace {

using rigctld::Address;

// Long enough that a loaded machine under the sanitizers still answers in
// time, where the answer is meant to arrive.
constexpr int kPatientMs = 10000;

// A stand-in for rigctld on a loopback port. Each connection reads its
// question line and gets the next scripted reply (the last one again once
// they run out), sent in the pieces given; then it is closed at once or
// held until the client gives up and closes it.
class TestServer {
 public:
  enum Then { kClose, kHold };
  struct Reply {
    std::vector<std::string> pieces;
    // Holding is the default so that a client must tell from the bytes that an answer is complete;
    // one that waited for the end of the connection would run into its deadline.
    Then then = kHold;
  };

  // Needs at least one reply, since serve() indexes the last one. If the socket cannot be set up,
  // no thread starts and up() is false, which a test must check before it uses port().
  explicit TestServer(std::vector<Reply> replies, int family = AF_INET) : replies_(std::move(replies)) {
    listen_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port stays 0 and bind lets the system choose a free one; tests running side
    // by side do not collide.
    sockaddr_storage a{};
    socklen_t len;
    if (family == AF_INET6) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
      v6->sin6_family = AF_INET6;
      v6->sin6_addr = in6addr_loopback;
      len = sizeof *v6;
    } else {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
      v4->sin_family = AF_INET;
      v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      len = sizeof *v4;
    }
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listen_, 8) != 0) {
      if (listen_ >= 0) ::close(listen_);
      listen_ = -1;
      return;
    }
    // Reads back the port the system chose, as `a` still holds 0 until then.
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                     : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
    // The pipe must exist before the thread starts, because wait() polls its read end from the
    // first call on.
    if (pipe(stop_) != 0) std::abort();
    thread_ = std::thread([this] { serve(); });
  }

  ~TestServer() {
    // Without a listener there is no thread to join and no pipe to close.
    if (listen_ < 0) return;
    (void)!write(stop_[1], "x", 1);
    // Joined before the descriptors are closed, as the thread may still be polling them.
    thread_.join();
    ::close(listen_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  bool up() const { return listen_ >= 0; }
  std::string port() const { return std::to_string(port_); }
  std::vector<std::string> questions() const {
    std::lock_guard<std::mutex> lock(mu_);
    return questions_;
  }

 private:
  // Waits for `fd` or the stop; false on the stop.
  bool wait(int fd) {
    // The stop byte is never read out of the pipe, so after it is written this and each later wait
    // return false at once, and serve() falls through its inner loops to the exit. The stop wins
    // even if `fd` is ready too.
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    // A poll interrupted by a signal is simply started again.
    while (::poll(p, 2, -1) < 0) {
    }
    return !(p[1].revents & POLLIN);
  }

  // Runs on the server's thread until the stop. Connections are taken strictly in turn: while one
  // is held, the next waits in the listen queue.
  void serve() {
    for (size_t n = 0;; ++n) {
      if (!wait(listen_)) return;
      const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      // With two replies, connections 0, 1, 2 get replies 0, 1, 1.
      const Reply& reply = replies_[std::min(n, replies_.size() - 1)];
      std::string question;
      char ch;
      while (question.find('\n') == std::string::npos && wait(c) && ::recv(c, &ch, 1, 0) == 1) question += ch;
      {
        // Recorded before the reply goes out, so a test that has its answer also finds the
        // question in questions().
        std::lock_guard<std::mutex> lock(mu_);
        questions_.push_back(question);
      }
      // MSG_NOSIGNAL turns a send to a client that has already gone into an error instead of a
      // SIGPIPE that would end the test program.
      for (const std::string& piece : reply.pieces) {
        ::send(c, piece.data(), piece.size(), MSG_NOSIGNAL);
        // The pause gives the client time to read each piece by itself before the next arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (reply.then == kHold) {
        char buf[64];
        // Whatever the client still sends is dropped; its close makes recv return 0 and ends the
        // hold.
        while (wait(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
        }
      }
      ::close(c);
    }
  }

  std::vector<Reply> replies_;
  int listen_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
  // Guards questions_ alone, which both threads use; replies_ does not change once the thread
  // runs.
  mutable std::mutex mu_;
  std::vector<std::string> questions_;
};

// A loopback port nothing listens on: taken from the system, then let go.
std::string closedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), len);
  // The socket is bound but never listens, so a connect to this port is refused once it is closed.
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return std::to_string(ntohs(a.sin_port));
}

}  // namespace

TEST(RigctldSetting, HostAndPortAreReadOrTheSettingIsRefused) {
  struct Case {
    const char* setting;
    std::optional<Address> want;
  };
  // Ports run from 1 to 65535 and lose leading zeros, so 04532 comes back as 4532. Brackets are
  // for IPv6 only: they are stripped from the host, and a name inside them is refused.
  const Case cases[] = {
      {"localhost:4532", Address{"localhost", "4532"}},
      {"127.0.0.1:4532", Address{"127.0.0.1", "4532"}},
      {"shack-pi.lan:1", Address{"shack-pi.lan", "1"}},
      {"[::1]:4532", Address{"::1", "4532"}},
      {"[fe80::1%eth0]:65535", Address{"fe80::1%eth0", "65535"}},
      {"rig:04532", Address{"rig", "4532"}},
      {"", std::nullopt},
      {"localhost", std::nullopt},
      {"localhost:", std::nullopt},
      {":4532", std::nullopt},
      {"rig:0", std::nullopt},
      {"rig:65536", std::nullopt},
      {"rig:123456", std::nullopt},
      {"rig:45x2", std::nullopt},
      {"rig:-1", std::nullopt},
      {"rig:4532:1", std::nullopt},
      {"::1:4532", std::nullopt},  // IPv6 wants its brackets
      {"[::1]4532", std::nullopt},
      {"[::1:4532", std::nullopt},
      {"[rig]:4532", std::nullopt},
      {"[::1%]:4532", std::nullopt},
      {"my rig:4532", std::nullopt},
      {"rig/x:4532", std::nullopt},
      {" localhost:4532", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = rigctld::parseAddress(c.setting);
    // An ASSERT, because the comparisons below dereference both optionals.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.setting;
    if (got) {
      EXPECT_EQ(got->host, c.want->host) << c.setting;
      EXPECT_EQ(got->port, c.want->port) << c.setting;
    }
  }
  // text() puts the brackets back, giving the form parseAddress accepts.
  EXPECT_EQ((Address{"::1", "4532"}.text()), "[::1]:4532");
}

TEST(RigctldAnswers, FrequencyIsWholeHzInRangeAndNothingElse) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<int64_t> hz;
    const char* fault;  // what the fault begins with
  };
  // Fractions round to the nearest Hz, so 7000000.6 gives 7000001. Leading zeros do not count
  // towards the size, while a number too long for int64_t is out of range rather than wrapped.
  // Faults quote the answer in capitals, cut to 16 characters and dots when it is long.
  const Case cases[] = {
      {{"21074000"}, 21074000, ""},
      {{"14074000.000000"}, 14074000, ""},  // older rigctlds print a fraction
      {{"7000000.6"}, 7000001, ""},
      {{" 3573000 "}, 3573000, ""},
      {{"1"}, 1, ""},
      {{"9999999499999"}, kHighestRigHz, ""},
      {{"00000000000000021074000"}, 21074000, ""},
      {{"9999999500000"}, std::nullopt, "FREQUENCY OUT OF RANGE"},
      {{"99999999999999999999999"}, std::nullopt, "FREQUENCY OUT OF RANGE"},
      {{"0"}, std::nullopt, "FREQUENCY OUT OF RANGE"},
      {{"RPRT -11"}, std::nullopt, "RIGCTLD REPORTS AN ERROR (\"RPRT -11\")"},
      {{"RPRT -5"}, std::nullopt, "THE RADIO DOES NOT ANSWER RIGCTLD (RPRT -5)"},
      {{"-14074000"}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{"14.074 MHz"}, std::nullopt, "ANSWER NOT UNDERSTOOD: \"14.074 MHZ\""},
      {{"1e7"}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{""}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{"14074000x"}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{"HTTP/1.1 400 Bad Request, and then some"}, std::nullopt, "ANSWER NOT UNDERSTOOD: \"HTTP/1.1 400 BAD...\""},
      {{}, std::nullopt, "NO ANSWER"},
  };
  for (const Case& c : cases) {
    const auto r = rigctld::readFrequency(c.lines);
    const std::string line = c.lines.empty() ? "(none)" : c.lines[0];
    EXPECT_EQ(r.value, c.hz) << line;
    EXPECT_EQ(r.fault.substr(0, std::strlen(c.fault)), c.fault) << line;
    // The prefix check above passes trivially where c.fault is empty; this one makes sure a value
    // comes without a fault and a fault without a value.
    EXPECT_EQ(r.fault.empty(), r.value.has_value()) << line;
  }
}

TEST(RigctldAnswers, ModeIsANameAndAPassband) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<std::string> mode;
    const char* fault;
  };
  // The passband must be there and be a number, 0 and -1 included, though only the name is
  // returned, in capitals.
  const Case cases[] = {
      {{"USB", "2400"}, "USB", ""},
      {{"PKTUSB", "3000"}, "PKTUSB", ""},
      {{"D-STAR", "0"}, "D-STAR", ""},
      {{"dPMR", "-1"}, "DPMR", ""},
      {{"RPRT -11"}, std::nullopt, "RIGCTLD REPORTS AN ERROR"},
      {{"", "0"}, std::nullopt, "THE RIG REPORTS NO MODE"},
      {{"USB"}, std::nullopt, "ANSWER NOT UNDERSTOOD: \"USB\" WITHOUT A PASSBAND"},
      {{"USB", "wide"}, std::nullopt, "ANSWER NOT UNDERSTOOD: \"WIDE\""},
      {{"USB 2400", "0"}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{"NOT-A-MODE-AT-ALL-REALLY", "0"}, std::nullopt, "ANSWER NOT UNDERSTOOD"},
      {{"<html>", "0"}, std::nullopt, "ANSWER NOT UNDERSTOOD: \"<HTML>\""},
      {{}, std::nullopt, "NO ANSWER"},
  };
  for (const Case& c : cases) {
    const auto r = rigctld::readMode(c.lines);
    const std::string line = c.lines.empty() ? "(none)" : c.lines[0];
    EXPECT_EQ(r.value, c.mode) << line;
    EXPECT_EQ(r.fault.substr(0, std::strlen(c.fault)), c.fault) << line;
  }
  // A tail without its newline is left out, so a line cut short by the network is not taken for a
  // whole one.
  EXPECT_EQ(rigctld::answerLines("USB\r\n2400\npartial"), (std::vector<std::string>{"USB", "2400"}));
}

TEST(RigctldRig, AsksEachQuestionOnItsOwnConnection) {
  TestServer server({{{"21074000\n"}}, {{"PKTUSB\n", "2400\n"}}});
  ASSERT_TRUE(server.up());
  RigctldRig rig({"127.0.0.1", server.port()}, kPatientMs);
  EXPECT_EQ(rig.frequencyHz(), 21074000);
  EXPECT_EQ(rig.mode(), "PKTUSB");
  EXPECT_EQ(server.questions(), (std::vector<std::string>{"f\n", "m\n"}));
}

TEST(RigctldRig, AnAnswerInPiecesIsPutTogether) {
  // The mode is split inside the name and inside the passband: after the second piece only "CW" is
  // a whole line, and the client must read on for the 2400.
  TestServer server({{{"210", "74000", "\r\n"}}, {{"C", "W\n24", "00\n"}}});
  ASSERT_TRUE(server.up());
  RigctldRig rig({"127.0.0.1", server.port()}, kPatientMs);
  EXPECT_EQ(rig.frequencyHz(), 21074000);
  EXPECT_EQ(rig.mode(), "CW");
}

TEST(RigctldRig, ANameIsLookedUp) {
  // localhost may name ::1 first, where nothing listens: the next address is tried.
  TestServer server({{{"7074000\n"}}});
  ASSERT_TRUE(server.up());
  RigctldRig rig({"localhost", server.port()}, kPatientMs);
  EXPECT_EQ(rig.frequencyHz(), 7074000) << rig.fault();
  // Only one reply is scripted, so the second connection gets it again.
  EXPECT_EQ(rig.frequencyHz(), 7074000) << rig.fault();
}

TEST(RigctldRig, AnIpv6AddressIsAsked) {
  TestServer server({{{"144300000\n"}}}, AF_INET6);
  if (!server.up()) GTEST_SKIP() << "no IPv6 loopback here";
  auto address = rigctld::parseAddress("[::1]:" + server.port());
  ASSERT_TRUE(address);
  RigctldRig rig(*address, kPatientMs);
  EXPECT_EQ(rig.frequencyHz(), 144300000) << rig.fault();
}

// Each fault leaves nothing and says why; the question after it is asked
// afresh and gets its answer.
TEST(RigctldRig, FaultsGiveNothingAndTheNextQuestionIsAskedAgain) {
  struct Case {
    const char* what;
    TestServer::Reply fault;
    int questionMs;
    const char* why;
  };
  // Two rows need care: the flood has no newline and is held open, so the client must stop on
  // length, not on the deadline; and "RPRT -5" is a single line where a mode takes two, so it must
  // count as a complete answer.
  const Case cases[] = {
      // Silent until the client gives up: the short deadline ends the wait.
      {"silent", {{}, TestServer::kHold}, rigctld::kQuestionMs, "RIG NOT READ: NO ANSWER IN 200 MS AT 127.0.0.1:"},
      // Half an answer, then nothing.
      {"half an answer", {{"USB\n"}, TestServer::kHold}, rigctld::kQuestionMs, "RIG NOT READ: NO ANSWER IN 200 MS"},
      {"closed", {{}, TestServer::kClose}, kPatientMs, "RIG NOT READ: CONNECTION CLOSED WITHOUT AN ANSWER"},
      {"nonsense",
       {{"HTTP/1.1 400 Bad Request\r\n\r\n"}, TestServer::kClose},
       kPatientMs,
       "RIG NOT READ: ANSWER NOT UNDERSTOOD: \"HTTP/1.1 400 BAD...\""},
      {"a flood",
       {{std::string(1000, 'x')}, TestServer::kHold},
       kPatientMs,
       "RIG NOT READ: ANSWER NOT UNDERSTOOD (TOO LONG)"},
      {"error", {{"RPRT -5\n"}, TestServer::kHold}, kPatientMs, "RIG NOT READ: THE RADIO DOES NOT ANSWER RIGCTLD"},
  };
  for (const Case& c : cases) {
    TestServer server({c.fault, {{"USB\n2400\n"}}});
    ASSERT_TRUE(server.up());
    RigctldRig rig({"127.0.0.1", server.port()}, c.questionMs);
    EXPECT_EQ(rig.mode(), std::nullopt) << c.what;
    EXPECT_EQ(rig.fault().substr(0, std::strlen(c.why)), c.why) << c.what << ": " << rig.fault();
    // The first rig is still in scope here, so after a held reply this question is answered only
    // if that rig closed its connection when it gave up.
    RigctldRig patient({"127.0.0.1", server.port()}, kPatientMs);
    EXPECT_EQ(patient.mode(), "USB") << c.what << ": " << patient.fault();
  }
}

TEST(RigctldRig, NothingListeningIsARefusal) {
  RigctldRig rig({"127.0.0.1", closedPort()}, kPatientMs);
  EXPECT_EQ(rig.frequencyHz(), std::nullopt);
  EXPECT_EQ(rig.fault().substr(0, 32), "RIG NOT READ: CONNECTION REFUSED");
}

TEST(RigctldRig, AConnectThatHangsEndsAtTheDeadline) {
  // A listener that never accepts, its queue full: the kernel drops the next
  // handshake, so the connect stays under way.
  const int l = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(l, reinterpret_cast<sockaddr*>(&a), len), 0);
  ASSERT_EQ(::listen(l, 0), 0);
  getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
  std::vector<int> fillers;
  // More connects than a queue of length 0 takes; they are non-blocking so that the ones left
  // hanging do not hang the test.
  for (int i = 0; i < 4; ++i) {
    const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(f, reinterpret_cast<sockaddr*>(&a), len);
    fillers.push_back(f);
  }
  // No deadline is passed, so this also pins the default at the 200 ms named in the fault.
  RigctldRig rig({"127.0.0.1", std::to_string(ntohs(a.sin_port))});
  EXPECT_EQ(rig.frequencyHz(), std::nullopt);
  EXPECT_EQ(rig.fault().substr(0, 33), "RIG NOT READ: NO ANSWER IN 200 MS") << rig.fault();
  for (int f : fillers) ::close(f);
  ::close(l);
}

TEST(RigctldRig, AMalformedSettingGivesARigThatIsNeverAsked) {
  // An empty setting means no rig at all, whereas a malformed one gives an object that answers
  // nothing and keeps its fault for display.
  EXPECT_EQ(rigFromSetting(""), nullptr);
  const auto rig = rigFromSetting("localhost");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->frequencyHz(), std::nullopt);
  EXPECT_EQ(rig->mode(), std::nullopt);
  EXPECT_EQ(rig->fault(), "QSOPAD_RIG=localhost IS NOT HOST:PORT; THE RIG IS NOT ASKED");
  // The setting is quoted in its own case and cut after 20 characters, which here also keeps the
  // control character at its end out of the message.
  EXPECT_EQ(rigFromSetting("a-very-long-host-name-indeed\x01")->fault(),
            "QSOPAD_RIG=a-very-long-host-nam... IS NOT HOST:PORT; THE RIG IS NOT ASKED");
  EXPECT_NE(dynamic_cast<RigctldRig*>(rigFromSetting("localhost:4532").get()), nullptr);
}

}  // namespace qsopad::test
