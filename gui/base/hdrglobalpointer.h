#pragma once
// Holds a process-wide pointer on its object while the object lives: set when
// the holder is built, cleared when it goes, unless another object has taken
// the pointer over meanwhile. Windows keep one as a member so that the model
// and the other windows reach them, and never reach a destroyed one.

template <typename T> class CGlobalPointer
{
public:
    CGlobalPointer(T *&global, T *object)
        : m_rGlobal(global)
        , m_pObject(object)
    {
        m_rGlobal = object;
    }
    ~CGlobalPointer()
    {
        if (m_rGlobal == m_pObject)
            m_rGlobal = nullptr;
    }
    CGlobalPointer(const CGlobalPointer &) = delete;
    CGlobalPointer &operator=(const CGlobalPointer &) = delete;

private:
    T *&m_rGlobal;
    T *m_pObject;
};
