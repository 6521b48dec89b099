#pragma once
// Holder of one of the program's shared objects (Module1::gConfiguration,
// gErrorQueue, gSession, ...): created on first use, released by reset() in the
// unload order, and created again if something asks after that.
#include <memory>

template <class T>
class SharedObject {
public:
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    T* get()
    {
        if (!m_object)
            m_object = std::make_unique<T>();
        return m_object.get();
    }
    bool exists() const { return m_object != nullptr; }
    void create() { m_object = std::make_unique<T>(); }
    void reset() { m_object.reset(); }

private:
    std::unique_ptr<T> m_object;
};
