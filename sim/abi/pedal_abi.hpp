#pragma once
// The simulated pedal's own byte-buffer interface, as pedal.wasm exports it
// to the page that runs a virtual pedal.
//
// The host lends the pedal each message from the editor with the time it
// arrived, takes the messages the pedal has sent by a time, and asks when
// the next one leaves. Answers follow the core's convention: an address
// where a 4-byte little-endian length stands, followed by that many bytes,
// in one buffer that the next answer reuses; the host copies it out at once.
// Times are milliseconds on the host's clock, which must not go back.
//
// In pedal.wasm these are exported under the names in brackets; natively
// they carry a `pedal_` prefix. A module that tests pedal.wasm declares the
// same functions as imports from "pedal" (PEDAL_ABI_IMPORTED), so that one
// test source drives either build.
#include <cstdint>

#if defined(__wasm__) && defined(PEDAL_ABI_IMPORTED)
#define PEDAL_ABI(name) __attribute__((import_module("pedal"), import_name(name)))
#elif defined(__wasm__)
#define PEDAL_ABI(name) __attribute__((export_name(name)))
#else
#define PEDAL_ABI(name)
#endif

extern "C" {
PEDAL_ABI("alloc") std::uint8_t* pedal_alloc(std::int32_t length);
PEDAL_ABI("dealloc") void pedal_dealloc(std::uint8_t* address, std::int32_t length);
// A fresh pedal, as it comes.
PEDAL_ABI("reset") void pedal_reset();
// One message from the editor (a SysEx frame or a channel message).
PEDAL_ABI("receive") void pedal_receive(const std::uint8_t* address, std::int32_t length, double now_ms);
// Every message sent by now_ms: a run of frames, each a 4-byte
// little-endian length followed by its bytes.
PEDAL_ABI("take_due") const std::uint8_t* pedal_take_due(double now_ms);
// When the next queued message leaves, or -1 when none is queued.
PEDAL_ABI("next_due") double pedal_next_due();
// Everything the pedal stores, as bytes for the host to keep.
PEDAL_ABI("dump") const std::uint8_t* pedal_dump();
// A fresh pedal with a memory that `dump` gave: 1, or 0 (and the pedal
// left as it was) when the bytes are no such memory.
PEDAL_ABI("load") std::int32_t pedal_load(const std::uint8_t* address, std::int32_t length);
}
