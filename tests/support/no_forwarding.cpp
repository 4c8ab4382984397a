// Linked into the test executables that run without a GL context: the
// tracer starts with forwarding off, so libGL is never loaded and the GL
// queries answer from the presets.
#include "gltrace.h"

namespace {
[[maybe_unused]] const bool kForwardingOff = (gltrace::setForwarding(false), true);
}
