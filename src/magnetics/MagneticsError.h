#pragma once

#include <stdexcept>
#include <string>

namespace gb::magnetics {

// An input for which a formula has no answer (a division by zero in the model).
// The message is meant for the engineer at the screen.
class MagneticsError : public std::domain_error {
 public:
  explicit MagneticsError(const std::string& message) : std::domain_error(message) {}
};

}  // namespace gb::magnetics
