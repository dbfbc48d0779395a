#pragma once

#include <memory>

namespace eng {

// Base of everything the world owns and may remove: it carries a token whose expiry
// tells every Ref that the object is gone.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }

protected:
    // Every Ref to this object reads as null from now on: the world removes objects some
    // time after it has let them go.
    void ExpireRefs() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// A non-owning reference to a world object that reads as null once the object is removed,
// so fields that point at cars, panels or screens never dangle.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p)
            life_ = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
