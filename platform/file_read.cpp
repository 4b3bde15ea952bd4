#include "platform/file_read.h"

#include <cstring>
#include <new>

bool FileContent::Grow(std::size_t filled, std::size_t newSize) {
  std::unique_ptr<char[]> larger(new (std::nothrow) char[newSize]);
  if (!larger) return false;
  if (filled > 0) std::memcpy(larger.get(), bytes.get(), filled);
  bytes = std::move(larger);
  size = newSize;
  return true;
}
