#include "frame/console/devices/rigctld_rig.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/ascii.h"

namespace qsopad {

namespace rigctld {

namespace {

// A mode's name as Hamlib spells them ("USB", "D-STAR", "NXDN-VN", "USBD1").
constexpr size_t kLongestModeName = 16;

// rigctld's answers may pad a value with blanks or tabs.
std::string_view trimmed(std::string_view s) { return qsopad::trimmed(s, " \t"); }

// What the operator is shown of a line nobody understood: its start, in
// plain characters.
std::string shown(std::string_view line) {
  std::string out;
  for (char c : line.substr(0, 16)) out += (c >= ' ' && c <= '~') ? c : '?';
  return "\"" + upper(out) + (line.size() > 16 ? "...\"" : "\"");
}

std::string notUnderstood(std::string_view line) { return "ANSWER NOT UNDERSTOOD: " + shown(line); }

// rigctld's "RPRT -n": why it could not answer.
std::optional<std::string> errorReport(std::string_view line) {
  if (line.substr(0, 4) != "RPRT") return std::nullopt;
  const std::string_view code = trimmed(line.substr(4));
  // Hamlib's RIG_ETIMEOUT and RIG_EIO: the radio itself did not answer.
  if (code == "-5" || code == "-6") return "THE RADIO DOES NOT ANSWER RIGCTLD (RPRT " + std::string(code) + ")";
  return "RIGCTLD REPORTS AN ERROR (" + shown(line) + ")";
}

}  // namespace

std::vector<std::string> answerLines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

Reading<int64_t> readFrequency(const std::vector<std::string>& lines) {
  if (lines.empty()) return {std::nullopt, "NO ANSWER"};
  const std::string_view line = trimmed(lines[0]);
  if (auto report = errorReport(line)) return {std::nullopt, *report};
  const size_t point = line.find('.');
  const std::string_view whole = line.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : line.substr(point + 1);
  if (!digits(whole) || (!fraction.empty() && !digits(fraction))) return {std::nullopt, notUnderstood(line)};
  // Thirteen digits hold kHighestRigHz; more are out of range however they start.
  size_t first = whole.find_first_not_of('0');
  if (first == std::string_view::npos) first = whole.size();
  if (whole.size() - first > 13) return {std::nullopt, "FREQUENCY OUT OF RANGE: " + shown(line)};
  int64_t hz = 0;
  for (char c : whole) hz = hz * 10 + (c - '0');
  if (!fraction.empty() && fraction[0] >= '5') ++hz;
  if (hz < 1 || hz > kHighestRigHz) return {std::nullopt, "FREQUENCY OUT OF RANGE: " + shown(line)};
  return {hz, ""};
}

Reading<std::string> readMode(const std::vector<std::string>& lines) {
  if (lines.empty()) return {std::nullopt, "NO ANSWER"};
  const std::string_view name = trimmed(lines[0]);
  if (auto report = errorReport(name)) return {std::nullopt, *report};
  // Hamlib names a rig without a mode with the empty text.
  if (name.empty()) return {std::nullopt, "THE RIG REPORTS NO MODE"};
  if (name.size() > kLongestModeName) return {std::nullopt, notUnderstood(name)};
  for (char c : name)
    if (!nameCharacter(c)) return {std::nullopt, notUnderstood(name)};
  if (lines.size() < 2) return {std::nullopt, notUnderstood(name) + " WITHOUT A PASSBAND"};
  std::string_view passband = trimmed(lines[1]);
  if (!passband.empty() && passband.front() == '-') passband.remove_prefix(1);
  if (!digits(passband)) return {std::nullopt, notUnderstood(lines[1])};
  return {upper(name), ""};
}

std::string notRead(std::string_view reason, std::string_view where) {
  return "RIG NOT READ: " + std::string(reason) + " AT " + upper(where);
}

}  // namespace rigctld

namespace {

// A setting that is not HOST:PORT: the rig is never asked, and the operator
// is told why instead.
class SettingFaultRig : public Rig {
 public:
  explicit SettingFaultRig(std::string_view setting) {
    std::string shown;
    for (char c : setting.substr(0, 20)) shown += (c >= ' ' && c <= '~') ? c : '?';
    if (setting.size() > 20) shown += "...";
    fault_ = "QSOPAD_RIG=" + shown + " IS NOT HOST:PORT; THE RIG IS NOT ASKED";
  }
  std::optional<int64_t> frequencyHz() override { return std::nullopt; }
  std::optional<std::string> mode() override { return std::nullopt; }
  std::string fault() const override { return fault_; }

 private:
  std::string fault_;
};

std::string errorText(int error) { return upper(std::strerror(error)); }

// More than any answer to "f" or "m": whatever sends this much is not rigctld.
constexpr size_t kLongestAnswer = 256;

}  // namespace

// A name lookup in the resolver's hands: it must stay where it is until the
// resolver is done with it.
struct RigctldRig::Lookup {
  std::string host, port;
  addrinfo hints{};
  gaicb request{};
};

class RigctldRig::Deadline {
 public:
  explicit Deadline(int ms) : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
  // Whole milliseconds left, rounded up; 0 once it has passed.
  int leftMs() const {
    const auto left = end_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
  timespec left() const {
    const int ms = leftMs();
    return timespec{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

namespace {

// Waits until `fd` is ready for `events` (or in error); false at the deadline.
template <class Deadline>
bool readyBy(int fd, short events, const Deadline& d) {
  for (;;) {
    const int ms = d.leftMs();
    if (ms == 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, ms);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the next call on the socket tells what is wrong
  }
}

}  // namespace

RigctldRig::RigctldRig(rigctld::Address address, int questionMs)
    : address_(std::move(address)), questionMs_(questionMs) {
  in_addr v4;
  numericHost_ = address_.host.find(':') != std::string::npos || inet_pton(AF_INET, address_.host.c_str(), &v4) == 1;
}

RigctldRig::~RigctldRig() {
  if (!lookup_) return;
  if (gai_cancel(&lookup_->request) == EAI_NOTCANCELED) {
    // The resolver still works on it and will write into it when it is
    // done: left to it, as the program is ending.
    (void)lookup_.release();
    return;
  }
  if (lookup_->request.ar_result) freeaddrinfo(lookup_->request.ar_result);
}

void RigctldRig::failed(std::string_view reason) { fault_ = rigctld::notRead(reason, address_.text()); }

bool RigctldRig::resolve(const Deadline& d) {
  if (addresses_) return true;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  if (numericHost_) {
    // An address as such needs no resolver and cannot keep us waiting.
    hints.ai_flags |= AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const int r = getaddrinfo(address_.host.c_str(), address_.port.c_str(), &hints, &found);
    if (r != 0) {
      failed(upper(gai_strerror(r)));
      return false;
    }
    addresses_.reset(found);
    return true;
  }
  // A name may take the resolver seconds (a DNS server that is down): it is
  // looked up in the background and waited for only until the deadline; a
  // lookup still under way then is taken up again by the next question.
  if (!lookup_) {
    lookup_ = std::make_unique<Lookup>();
    lookup_->host = address_.host;
    lookup_->port = address_.port;
    lookup_->hints = hints;
    lookup_->request.ar_name = lookup_->host.c_str();
    lookup_->request.ar_service = lookup_->port.c_str();
    lookup_->request.ar_request = &lookup_->hints;
    gaicb* list[] = {&lookup_->request};
    const int r = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
    if (r != 0) {
      lookup_.reset();
      failed(upper(gai_strerror(r)));
      return false;
    }
  }
  while (gai_error(&lookup_->request) == EAI_INPROGRESS) {
    if (d.leftMs() == 0) {
      failed("NO ANSWER IN " + std::to_string(questionMs_) + " MS");
      return false;
    }
    const timespec left = d.left();
    const gaicb* list[] = {&lookup_->request};
    gai_suspend(list, 1, &left);
  }
  const int r = gai_error(&lookup_->request);
  addrinfo* found = lookup_->request.ar_result;
  lookup_.reset();
  if (r != 0) {
    if (found) freeaddrinfo(found);
    failed(upper(gai_strerror(r)));
    return false;
  }
  addresses_.reset(found);
  return true;
}

int RigctldRig::connectTo(const Deadline& d) {
  std::string why = "NO ADDRESS";
  for (const addrinfo* a = addresses_.get(); a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      why = errorText(errno);
      continue;
    }
    int error = 0;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        if (!readyBy(fd, POLLOUT, d)) {
          ::close(fd);
          failed("NO ANSWER IN " + std::to_string(questionMs_) + " MS");
          return -1;
        }
        socklen_t len = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
      }
    }
    if (error == 0) return fd;
    why = errorText(error);
    ::close(fd);
  }
  failed(why);
  return -1;
}

std::optional<std::vector<std::string>> RigctldRig::ask(std::string_view command, size_t lines) {
  const Deadline d(questionMs_);
  if (!resolve(d)) return std::nullopt;
  const int fd = connectTo(d);
  if (fd < 0) {
    // Looked up again next time, in case the name now means another host.
    addresses_.reset();
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const std::string noAnswer = "NO ANSWER IN " + std::to_string(questionMs_) + " MS";
  auto fail = [this](std::string_view reason) {
    failed(reason);
    return std::optional<std::vector<std::string>>();
  };

  const std::string question = std::string(command) + "\n";
  for (size_t sent = 0; sent < question.size();) {
    const ssize_t n = ::send(fd, question.data() + sent, question.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!readyBy(fd, POLLOUT, d)) return fail(noAnswer);
    } else if (n < 0 && errno != EINTR) {
      return fail(errorText(errno));
    }
  }

  std::string answer;
  for (;;) {
    std::vector<std::string> got = rigctld::answerLines(answer);
    // An error report ends the answer, however many lines were asked for.
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i].substr(0, 4) == "RPRT") return std::vector<std::string>(got.begin(), got.begin() + i + 1);
    if (got.size() >= lines) return got;
    if (answer.size() > kLongestAnswer) return fail("ANSWER NOT UNDERSTOOD (TOO LONG)");
    if (!readyBy(fd, POLLIN, d)) return fail(noAnswer);
    char buf[256];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0)
      answer.append(buf, static_cast<size_t>(n));
    else if (n == 0)
      return fail("CONNECTION CLOSED WITHOUT AN ANSWER");
    else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
      return fail(errorText(errno));
  }
}

std::optional<int64_t> RigctldRig::frequencyHz() {
  const auto lines = ask("f", 1);
  if (!lines) return std::nullopt;
  const auto r = rigctld::readFrequency(*lines);
  if (!r.value) failed(r.fault);
  return r.value;
}

std::optional<std::string> RigctldRig::mode() {
  const auto lines = ask("m", 2);
  if (!lines) return std::nullopt;
  auto r = rigctld::readMode(*lines);
  if (!r.value) failed(r.fault);
  return r.value;
}

std::unique_ptr<Rig> rigFromSetting(const std::string& setting) {
  if (setting.empty()) return nullptr;
  if (auto address = rigctld::parseAddress(setting)) return std::make_unique<RigctldRig>(*address);
  return std::make_unique<SettingFaultRig>(setting);
}

}  // namespace qsopad
