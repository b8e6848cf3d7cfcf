/*
 * Raises the content error for a used empty reference, giving the type's readable name.
 */
#include "engine/core/ref.h"

#include "engine/core/content_error.h"
#include "engine/core/type_name.h"

namespace engine::detail {

void failEmptyRef(const std::type_info& type) {
  contentFail("empty reference to " + demangledName(type) + " used");
}

}  // namespace engine::detail
