// An owner-only security descriptor for what the launcher creates where other
// users may create entries too.
#pragma once

#include <windows.h>

#include <vector>

namespace platform {

// A protected access list (nothing inherited from the parent) with one entry:
// full control for the process's user, inherited by everything created inside.
// The user is the token's user, not its owner, which for an elevated
// administrator is the Administrators group.
class OwnerOnlyAccess {
public:
    OwnerOnlyAccess();
    OwnerOnlyAccess(const OwnerOnlyAccess&) = delete;
    OwnerOnlyAccess& operator=(const OwnerOnlyAccess&) = delete;

    bool valid() const { return valid_; }
    SECURITY_ATTRIBUTES* attributes() { return valid_ ? &attributes_ : nullptr; }
    PSECURITY_DESCRIPTOR descriptor() { return &descriptor_; }
    // The process's user (valid only when valid() is true).
    PSID user() { return sid_.data(); }

private:
    std::vector<unsigned char> sid_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

}  // namespace platform
