#pragma once
// Persistent key-value preferences of integers, floats and texts. A key holds
// one type: reading it as another type gives the default.
#include <string>
#include <string_view>

namespace platform {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0) const = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  // Writes to storage now; false when that failed.
  virtual bool save() = 0;
};

}  // namespace platform
