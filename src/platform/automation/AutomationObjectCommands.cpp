// AutomationObjectCommands.cpp — the automation commands about objects and their components:
// find, query, get, set, call and text. A component's fields are those its FIELDS list gives.
#include "platform/automation/AutomationDriver.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/automation/ObjectAddress.h"
#include "platform/automation/ObjectBrowser.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

using namespace automation;

namespace {

// Collects a component's listed fields.
class FieldList final : public FieldSink {
public:
    std::vector<FieldInfo> fields;
    void field(const FieldInfo& info) override { fields.push_back(info); }
    const FieldInfo* find(std::string_view name) const {
        for (const FieldInfo& f : fields)
            if (name == f.name) return &f;
        return nullptr;
    }
};

const char* kindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Integer:
        return "integer";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Reference:
        return "reference";
    case FieldKind::List:
        return "list";
    case FieldKind::Record:
        return "record";
    case FieldKind::Other:
        return "other";
    }
    return "other";
}

// The value `set` hands to the field, or an error when the JSON does not fit the field's kind.
// Integral numbers go in as JSON integers so the field's own range check sees the exact value.
bool settableValue(const FieldInfo& info, const Json& value, Json& out, std::string& error) {
    const std::string where = std::string("field '") + info.name + "'";
    switch (info.kind) {
    case FieldKind::Bool:
        if (!value.is_boolean()) break;
        out = value;
        return true;
    case FieldKind::Float:
        if (!value.is_number()) break;
        out = value;
        return true;
    case FieldKind::String:
        if (!value.is_string()) break;
        out = value;
        return true;
    case FieldKind::Integer:
        if (value.is_number_integer()) {
            out = value;
            return true;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            if (d != std::floor(d) || d < -9.2e18 || d > 9.2e18) {
                error = where + " takes a whole number";
                return false;
            }
            out = Json(int64_t(d));
            return true;
        }
        break;
    default:
        error = where + " is a " + kindName(info.kind) + "; only number, bool and string fields can be set";
        return false;
    }
    error = where + " takes a " + kindName(info.kind) + ", not " + value.type_name();
    return false;
}

// True when the field now holds what was asked; floats are compared at their own precision.
bool fieldHolds(const FieldInfo& info, const Json& wanted) {
    const Json now = info.get(info.address);
    if (info.kind == FieldKind::Float) {
        if (!now.is_number()) return false;
        const double a = now.get<double>(), b = wanted.get<double>();
        return std::isfinite(a) && std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    }
    return now == wanted;
}

} // namespace

bool AutomationDriver::find(const Json& command, Json& answer, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    Transform& t = o->transform();
    answer["active"] = o->activeSelf();
    answer["activeInHierarchy"] = o->activeInHierarchy();
    answer["position"] = vec3ToJson(t.position());
    answer["rotation"] = vec3ToJson(t.eulerAngles());
    answer["layer"] = world_.layers().layerToName(o->layer());
    answer["tag"] = o->tag();
    Json components = Json::array();
    for (const auto& c : o->components())
        components.push_back(c->typeName());
    answer["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children())
        children.push_back(child->gameObject().name());
    answer["children"] = std::move(children);
    return true;
}

bool AutomationDriver::inspect(const Json& command, Json& answer, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    const std::string address = addressOf(world_, *o);
    ObjectBrowser& inspector = world_.system<ObjectBrowser>();
    inspector.setVisible(true);
    inspector.selectAddress(address);
    answer["address"] = address;
    return true;
}

bool AutomationDriver::query(const Json& command, Json& answer, std::string& error) {
    std::string type;
    if (!stringArg(command, "component", type, error)) return false;
    Json paths = Json::array();
    for (GameObject* o : world_.allObjects())
        if (o->findComponent(type)) paths.push_back(addressOf(world_, *o));
    answer["paths"] = std::move(paths);
    return true;
}

bool AutomationDriver::get(const Json& command, Json& answer, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    FieldList list;
    c->reflect(list);
    Json fields = Json::object();
    for (const FieldInfo& f : list.fields)
        fields[f.name] = f.get(f.address);
    answer["fields"] = std::move(fields);
    return true;
}

bool AutomationDriver::set(const Json& command, Json&, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    const Json* values = member(command, "fields");
    if (!values || !values->is_object() || values->empty()) {
        error = "argument 'fields' must be a non-empty object of field names and values";
        return false;
    }
    FieldList list;
    c->reflect(list);

    // Everything is checked before anything changes, so a refused set leaves the component as it was.
    struct Change {
        const FieldInfo* info;
        Json value;
        Json previous;
    };
    std::vector<Change> changes;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const FieldInfo* info = list.find(it.key());
        if (!info) {
            error = "no field '" + it.key() + "' on " + c->typeName();
            return false;
        }
        Json value;
        if (!settableValue(*info, it.value(), value, error)) return false;
        changes.push_back({info, std::move(value), info->get(info->address)});
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& change = changes[i];
        if (change.info->set(change.info->address, change.value) && fieldHolds(*change.info, change.value))
            continue;
        for (size_t j = 0; j <= i; ++j)
            changes[j].info->set(changes[j].info->address, changes[j].previous);
        error = std::string("field '") + change.info->name + "' cannot hold " + change.value.dump();
        return false;
    }
    return true;
}

bool AutomationDriver::call(const Json& command, Json& answer, std::string& error) {
    GameObject* owner = nullptr;
    Component* c = lookUpComponent(command, owner, error);
    if (!c) return false;
    std::string method;
    if (!stringArg(command, "method", method, error)) return false;
    const Json* args = member(command, "args");
    if (args && !args->is_array()) {
        error = "argument 'args' must be an array";
        return false;
    }
    Json result;
    if (!c->invokeBindable(method, args ? *args : Json::array(), result, error)) return false;
    answer["result"] = std::move(result);
    return true;
}

bool AutomationDriver::text(const Json& command, Json& answer, std::string& error) {
    GameObject* o = lookUpObject(command, error);
    if (!o) return false;
    const Label* label = o->getComponent<Label>();
    if (!label) {
        error = "no Label on '" + o->path() + "'";
        return false;
    }
    answer["text"] = label->text;
    return true;
}
