// The element order of the three exchange documents as the module writes them: the root's
// attributes, the employee block of each document and the trailer after the body.
#pragma once

#include <span>
#include <string_view>

namespace bankfile {

// An element of a layout: a value (text and attributes only) or a group of the elements listed.
struct ElementLayout {
  std::string_view name;
  bool optional = false;
  std::span<const ElementLayout> children = {};

  bool IsGroup() const { return !children.empty(); }
};

enum class DocumentKind { kCrediting, kOpening, kReissue };

inline constexpr std::string_view kRootElement = "СчетаПК";
inline constexpr std::string_view kEmployeeElement = "Сотрудник";
// The body of the crediting document, and of the opening and re-issue documents.
std::string_view BodyElement(DocumentKind kind);
// The attributes of the root that the bank needs.
std::span<const std::string_view> RootAttributes(DocumentKind kind);
// What a "Сотрудник" block holds, in order.
std::span<const ElementLayout> EmployeeLayout(DocumentKind kind);
// What follows the body inside the root, in order.
std::span<const ElementLayout> TrailerLayout(DocumentKind kind);

}  // namespace bankfile
