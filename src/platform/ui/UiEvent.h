// UiEvent.h — the handler list of a UI control (a button's click, a slider's change): handlers
// added in code, and bindings made by a scene that name a method of a component, called through
// Component::invokeBindable. Bindings are saved with the control and follow it when it is cloned.
#pragma once
#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Ref.h"

#include <functional>
#include <string>
#include <vector>

// One scene binding: `method` of `target`, with fixed arguments (a JSON array) or, when
// `passValue` is set, the control's own value as the only argument.
struct MethodBinding {
    Ref<Component> target;  // the component whose method is called
    std::string method;     // a name registered with BINDABLE on the target
    std::string arguments;  // JSON array text of fixed arguments ("[-1]"); empty = none
    bool passValue = false; // call with the control's value instead of `arguments`

    FIELDS(MethodBinding, target, method, arguments, passValue)
};

template <class... Args> class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Handlers bound in code run first, in the order added, then the bindings in theirs.
    void addListener(Handler handler) { handlers_.push_back(std::move(handler)); }
    void bind(Component& target, std::string method, const Json& arguments = Json()) {
        bindings.push_back(
            {Ref<Component>(target), std::move(method), arguments.is_null() ? "" : arguments.dump(), false});
    }
    void bindWithValue(Component& target, std::string method) {
        bindings.push_back({Ref<Component>(target), std::move(method), "", true});
    }
    void removeAllListeners() { handlers_.clear(); }
    void clear() {
        handlers_.clear();
        bindings.clear();
    }
    bool empty() const { return handlers_.empty() && bindings.empty(); }
    size_t listenerCount() const { return handlers_.size() + bindings.size(); }

    // Handlers may add or clear listeners while the event runs; those added run from the next call.
    void invoke(Args... args) {
        const size_t handlerCount = handlers_.size();
        for (size_t i = 0; i < handlerCount && i < handlers_.size(); ++i) {
            Handler handler = handlers_[i];
            handler(args...);
        }
        const size_t bindingCount = bindings.size();
        for (size_t i = 0; i < bindingCount && i < bindings.size(); ++i)
            callBinding(bindings[i], args...);
    }

    std::vector<MethodBinding> bindings; // scene bindings, in call order

    FIELDS(UiEvent, bindings)

private:
    void callBinding(const MethodBinding& binding, Args... args) {
        Component* target = binding.target.get();
        if (!target) return; // the target is gone: a scene binding to a destroyed object does nothing
        Json arguments = Json::array();
        if (binding.passValue) {
            (arguments.push_back(Json(args)), ...);
        } else if (!binding.arguments.empty()) {
            arguments = Json::parse(binding.arguments, nullptr, false);
            if (arguments.is_discarded() || !arguments.is_array()) {
                Log::error("UI binding '" + binding.method +
                           "' has malformed arguments: " + binding.arguments);
                return;
            }
        }
        Json result;
        std::string error;
        if (!target->invokeBindable(binding.method, arguments, result, error))
            Log::error("UI binding '" + binding.method + "' failed: " + error);
    }

    std::vector<Handler> handlers_;
};
