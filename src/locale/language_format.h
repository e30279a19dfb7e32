#pragma once
// Composite formatting of localised texts: "{0}" and "{1}" stand for values.
#include <span>
#include <string>
#include <string_view>

// Replaces every "{n}" by values[n]. Inserted values are not scanned again,
// and a placeholder without a value stays as it is, so a short call shows
// the gap instead of failing.
std::string formatText(std::string_view text, std::span<const std::string_view> values);
