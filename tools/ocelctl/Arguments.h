// The arguments of one action of the tool ("ocelctl printer add NAME --port PORT"): its operands
// in order and its options with their values, checked against what the action takes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

class Arguments {
 public:
  struct Option {
    std::string name;  // "--port"
    bool takesValue = true;
    bool repeatable = false;
  };

  // The operands must be exactly as many as operandNames (the names the usage shows, for the
  // message when one is missing), none of them empty; a name in brackets ("[CAPABILITY]") is an
  // optional operand, which only the last names may be. nullopt with the problem when the arguments do not fit.
  static std::optional<Arguments> Parse(const std::vector<std::string>& args,
                                        const std::vector<std::string>& operandNames,
                                        const std::vector<Option>& options, std::string& problem);

  const std::string& Operand(size_t index) const { return m_operands.at(index); }
  // The number of operands given (optional ones, "[NAME]" in the names, may be missing).
  size_t OperandCount() const { return m_operands.size(); }
  // The value of an option given once; nullopt when it was not given.
  std::optional<std::string> Value(const std::string& option) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> Values(const std::string& option) const;
  bool Has(const std::string& option) const { return m_values.count(option) != 0; }

 private:
  std::vector<std::string> m_operands;
  std::map<std::string, std::vector<std::string>> m_values;
};
