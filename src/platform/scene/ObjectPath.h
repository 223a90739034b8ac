// ObjectPath.h — a scene object's path from its root ("PaymentCanvas/CardPanel/KeyOk"), as
// World::find and the automation protocol address it. A scene names its objects' paths once, in a
// header beside its builder: the builder creates each object under the path's last part, the bot
// and the tests reach it by the whole path.
#pragma once
#include <string>
#include <string_view>

// The name an object at `path` has: the part after the last '/', or the whole path for a root.
inline std::string objectName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
