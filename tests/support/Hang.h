#pragma once

namespace karven::test {

// How long a test waits for an event or a state before it calls the wait a hang: far beyond what the slowest run on a
// busy machine takes, so that its end only stops a test that would never end, and never decides a verdict.
constexpr int HangMs = 60000;

} // namespace karven::test
