#include "profiles/PlainFileName.h"

bool IsPlainFileName(std::string_view name)
{
    // The NUL byte is matched by giving the set an explicit length of three. Any "..", even inside
    // as in "v1..2", is refused.
    return !name.empty() && name != "." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}
