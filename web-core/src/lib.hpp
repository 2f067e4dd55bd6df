#pragma once
// The protocol core's byte-buffer interface.
//
// The core does no input or output and never reads a clock: its host lends it
// command lines and received frames, tells it the time through `poll`, and
// collects the frames to send and the events to show. Every answer is written
// into one reused answer buffer as a 4-byte little-endian length followed by
// that many bytes; the host copies it out at once.
//
// In core.wasm these functions are exported under the names in brackets;
// natively they carry a `core_` prefix so that they cannot collide with the C
// library's own `poll` and friends. Calls must not overlap: a call made while
// another is running aborts.
#include <cstdint>

#ifdef __wasm__
#define CORE_EXPORT(name) __attribute__((export_name(name)))
#else
#define CORE_EXPORT(name)
#endif

extern "C" {
CORE_EXPORT("alloc") std::uint8_t* core_alloc(std::int32_t length);
CORE_EXPORT("dealloc") void core_dealloc(std::uint8_t* address, std::int32_t length);
CORE_EXPORT("command") void core_command(const std::uint8_t* address, std::int32_t length);
CORE_EXPORT("midi_in") void core_midi_in(const std::uint8_t* address, std::int32_t length);
CORE_EXPORT("poll") double core_poll(double now_ms);
CORE_EXPORT("take_midi") const std::uint8_t* core_take_midi();
CORE_EXPORT("take_events") const std::uint8_t* core_take_events();
CORE_EXPORT("reset") void core_reset();
// Stateless services for the screens.
CORE_EXPORT("catalog") const std::uint8_t* core_catalog(const std::uint8_t* address, std::int32_t length);
CORE_EXPORT("backup_info") const std::uint8_t* core_backup_info(const std::uint8_t* address, std::int32_t length);
CORE_EXPORT("text_presets") const std::uint8_t* core_text_presets(const std::uint8_t* address, std::int32_t length);
CORE_EXPORT("eq_text") const std::uint8_t* core_eq_text(std::int32_t band, double raw);
}
