// SPDX-License-Identifier: MIT
// QM_MIDI_API marks what the shared library exports: every class and function
// of the installed headers carries it. The library is built with hidden
// visibility, so whatever is not marked stays inside it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define QM_MIDI_API __attribute__((visibility("default")))
#else
#define QM_MIDI_API
#endif
