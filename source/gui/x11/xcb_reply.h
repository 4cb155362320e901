// XCB's replies, events and errors are malloc'ed, the caller's to free.
#pragma once

#include <cstdlib>
#include <memory>

struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;
