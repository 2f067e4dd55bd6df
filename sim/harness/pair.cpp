#include "sim/harness/pair.hpp"

#include <cmath>
#include <cstring>

#include "web-core/src/lib.hpp"

namespace sim {

namespace {

std::uint32_t answer_length(const std::uint8_t* a) {
  return a[0] | (a[1] << 8) | (a[2] << 16) | (std::uint32_t{a[3]} << 24);
}

// The core copies what it is lent; the buffer goes back at once.
template <class Call>
void lend(const void* bytes, std::size_t n, Call call) {
  std::uint8_t* at = core_alloc(static_cast<std::int32_t>(n));
  if (n) std::memcpy(at, bytes, n);
  call(at, static_cast<std::int32_t>(n));
  core_dealloc(at, static_cast<std::int32_t>(n));
}

std::vector<proto::Bytes> take_core_midi() {
  const std::uint8_t* a = core_take_midi();
  std::vector<proto::Bytes> out;
  for (std::uint32_t at = 0, n = answer_length(a); at + 4 <= n;) {
    std::uint32_t len = answer_length(a + 4 + at);
    out.emplace_back(a + 8 + at, a + 8 + at + len);
    at += 4 + len;
  }
  return out;
}

}  // namespace

std::vector<std::string> split_event_array(std::string_view array) {
  std::vector<std::string> out;
  int depth = 0;
  bool in_string = false, escaped = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < array.size(); ++i) {
    char c = array[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (depth++ == 1) start = i;
    } else if (c == '}' || c == ']') {
      if (--depth == 1) out.emplace_back(array.substr(start, i + 1 - start));
    }
  }
  return out;
}

std::string event_type(std::string_view json) {
  constexpr std::string_view head = "{\"type\":\"";
  if (json.substr(0, head.size()) != head) return {};
  auto end = json.find('"', head.size());
  return end == std::string_view::npos ? std::string{} : std::string(json.substr(head.size(), end - head.size()));
}

Pair::Pair(Options options) : pedal_(options) { core_reset(); }
Pair::Pair(Options options, const ModelTable& models) : pedal_(options, models) { core_reset(); }
Pair::~Pair() { core_reset(); }

void Pair::command(std::string_view line) {
  lend(line.data(), line.size(), core_command);
  run(now_, {});
}

std::vector<PairEvent> Pair::run_for(std::uint64_t ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  run(now_ + ms, {});
  sink_ = nullptr;
  return got;
}

std::vector<PairEvent> Pair::run_until(std::string_view type, std::uint64_t limit_ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  std::string wanted(type);
  run(now_ + limit_ms, [&](const PairEvent& e) { return e.type == wanted; });
  sink_ = nullptr;
  return got;
}

std::vector<PairEvent> Pair::connect(std::uint64_t limit_ms) {
  std::vector<PairEvent> got;
  sink_ = &got;
  lend("connect", 7, core_command);
  run(now_ + limit_ms, [](const PairEvent& e) { return e.type == "connected" || e.type == "disconnected"; });
  sink_ = nullptr;
  return got;
}

void Pair::run(std::uint64_t until, const std::function<bool(const PairEvent&)>& stop) {
  std::vector<PairEvent> scratch;
  std::vector<PairEvent>& got = sink_ ? *sink_ : scratch;
  bool stopped = false;
  steps_ = 0;
  for (;;) {
    while (step(got, stop, stopped)) {
      if (stopped || hit_limit_) return;
    }
    if (stopped || hit_limit_) return;
    std::optional<std::uint64_t> next = wake_;
    if (auto due = pedal_.next_due(); due && (!next || *due < *next)) next = due;
    if (!next || *next > until) {
      if (now_ < until) {
        now_ = until;
        continue;  // one last look at the end of the run
      }
      return;
    }
    now_ = std::max(now_, *next);
  }
}

bool Pair::step(std::vector<PairEvent>& got, const std::function<bool(const PairEvent&)>& stop, bool& stopped) {
  if (++steps_ > step_limit) {
    hit_limit_ = true;
    return false;
  }
  for (auto& m : pedal_.take_due(now_)) {
    lend(m.data(), m.size(), core_midi_in);
    traffic_.push_back({now_, false, std::move(m)});
  }
  double wait = core_poll(static_cast<double>(now_));
  wake_.reset();
  if (wait >= 0) wake_ = now_ + static_cast<std::uint64_t>(std::ceil(wait));
  bool sent = false;
  for (auto& m : take_core_midi()) {
    sent = true;
    if (!lose_to_pedal || !lose_to_pedal(m)) pedal_.receive(m, now_);
    traffic_.push_back({now_, true, std::move(m)});
  }
  const std::uint8_t* a = core_take_events();
  std::string_view text(reinterpret_cast<const char*>(a + 4), answer_length(a));
  for (auto& json : split_event_array(text)) {
    PairEvent e{now_, event_type(json), json};
    events_.push_back(e);
    got.push_back(e);
    if (stop && stop(e)) stopped = true;
  }
  if (stopped) return false;
  auto due = pedal_.next_due();
  return sent || (wake_ && *wake_ <= now_) || (due && *due <= now_);
}

}  // namespace sim
