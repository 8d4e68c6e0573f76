#pragma once
// A template registered for one test only: the process-wide registry forgets it when the test
// ends, so no later test can instantiate it by accident.

#include <string>

#include "engine/core/scene.h"

namespace sp::testing {

class ScopedTemplate {
public:
    ScopedTemplate(std::string name, TemplateBuilder build) : name_(std::move(name)) {
        TemplateRegistry::instance().add(name_, std::move(build));
    }
    ~ScopedTemplate() { TemplateRegistry::instance().remove(name_); }
    ScopedTemplate(const ScopedTemplate&) = delete;
    ScopedTemplate& operator=(const ScopedTemplate&) = delete;

private:
    std::string name_;
};

}  // namespace sp::testing
