// SPDX-License-Identifier: MIT
#include "faces/win32/accessible.h"

#include <commctrl.h>
#include <oleacc.h>

#include <atomic>
#include <new>
#include <utility>

namespace velmora::win32 {

namespace {

// IAccessible's identifier, as oleacc.h declares it.
constexpr IID kIidAccessible{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

using CreateStdFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AllocStringFunction = BSTR(WINAPI*)(const OLECHAR*);

// AnswerGetObject builds a Described object only when all three pointers are set, which is why
// Described::Text can call allocString without a check. If either DLL fails to load, all three
// stay null; a single missing export leaves just its own pointer null, with the same effect.
struct Library {
    CreateStdFunction createStd = nullptr;
    LresultFunction lresult = nullptr;
    AllocStringFunction allocString = nullptr;
};

// System DLLs, loaded from the system folder only.
const Library& Functions()
{
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. A failed load is remembered as well, so it is not tried again at each question.
    // The modules are never freed here, which keeps the function pointers valid for as long as the
    // process runs.
    static const Library library = [] {
        Library found;
        HMODULE oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        HMODULE oleaut = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (oleacc == nullptr || oleaut == nullptr) return found;
        found.createStd = reinterpret_cast<CreateStdFunction>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
        found.lresult = reinterpret_cast<LresultFunction>(
            reinterpret_cast<void*>(GetProcAddress(oleacc, "LresultFromObject")));
        found.allocString = reinterpret_cast<AllocStringFunction>(
            reinterpret_cast<void*>(GetProcAddress(oleaut, "SysAllocString")));
        return found;
    }();
    return library;
}

// CHILDID_SELF is 0, so a VT_I4 of 0 means the control itself, while a VT_I4 of 3 means its third
// child and goes to the system's object. The type is tested first because lVal is one member of a
// union and has a meaning only under VT_I4.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object with three answers of its own; every other call goes to the system's.
class Described final : public IAccessible {
public:
    // Takes over the caller's reference to `inner`: there is no AddRef here, and the destructor
    // gives the reference back. Once the object is built, the caller must not release `inner`
    // itself.
    Described(IAccessible* inner, AccessibleText text) noexcept : inner_(inner), text_(std::move(text)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr) return E_POINTER;
        // All three interfaces lead to this wrapper, so a client that queries it again for one of
        // them still gets the replaced texts. Passing any of these identifiers on to the inner
        // object would hand out the system's own answers instead.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, kIidAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, object);  // IOleWindow, IEnumVARIANT: the system's
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because no member may be read after `delete this`. The
        // decrement is atomic, so when two threads release at once, just one of them sees 0 and
        // deletes.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return inner_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return inner_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: name, role and description of the control itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The replaced texts describe the control as a whole; an element inside it keeps the name
        // the system gives it. The role and the description are divided in the same way.
        if (!IsSelf(child)) return inner_->get_accName(child, name);
        return Text(text_.name, name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child)) return inner_->get_accRole(child, role);
        if (role == nullptr) return E_INVALIDARG;
        // The type tag and the value must be written together, as the caller reads lVal only after
        // seeing VT_I4. The VARIANT is purely an output: its earlier content is neither read nor
        // cleared.
        role->vt = VT_I4;
        role->lVal = text_.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child)) return inner_->get_accDescription(child, description);
        return Text(text_.description, description);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return inner_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return inner_->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override { return inner_->get_accState(child, state); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return inner_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return inner_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return inner_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override { return inner_->accSelect(how, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return inner_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override
    {
        return inner_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override { return inner_->put_accValue(child, value); }

private:
    // Private, so that the object can be neither placed on the stack nor deleted from outside: it
    // ends through Release, when the last client lets go.
    ~Described() { inner_->Release(); }

    // Gives the caller a new BSTR, which the caller must free. An empty text yields a null string
    // and S_FALSE, COM's success code for "nothing to give", so a control without a description
    // reports none rather than falling back to the system's. The output is cleared first, so it
    // holds a defined value on each path after the null check.
    static HRESULT Text(const std::wstring& text, BSTR* out)
    {
        if (out == nullptr) return E_INVALIDARG;
        *out = nullptr;
        if (text.empty()) return S_FALSE;
        *out = Functions().allocString(text.c_str());
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // One owned reference, released by the destructor; it has to last as long as this object
    // because most calls are forwarded to it.
    IAccessible* inner_;
    // A copy of its own, since a client may keep this object after the control, and the text given
    // to Describe, are gone.
    AccessibleText text_;
    // Starts at 1 for the creator, AnswerGetObject, which drops that reference once the object has
    // been handed over.
    std::atomic<ULONG> references_{1};
};

}  // namespace

long RoleOf(window::Role role) noexcept
{
    // There is no default case, so a compiler can warn when an enumerator is left out. A value
    // that matches no case gets the general client role below.
    switch (role) {
    case window::Role::kLabel: return ROLE_SYSTEM_STATICTEXT;
    case window::Role::kText: return ROLE_SYSTEM_TEXT;
    case window::Role::kButton: return ROLE_SYSTEM_PUSHBUTTON;
    case window::Role::kGraphic: return ROLE_SYSTEM_GRAPHIC;
    }
    return ROLE_SYSTEM_CLIENT;
}

namespace {

// Wraps the system's object for the control in a Described and returns it encoded as the message's
// result. Each way of failing ends in DefSubclassProc, so the client still gets the system's
// answer. It is noexcept because it runs inside a window procedure, and a C++ exception must not
// travel through the system's calling frames.
LRESULT AnswerGetObject(HWND control, WPARAM wParam, LPARAM lParam, const AccessibleText& text) noexcept
{
    const Library& library = Functions();
    // The object identifier is a signed 32-bit number, and OBJID_CLIENT is -4. In a 64-bit process
    // it can arrive as 0x00000000FFFFFFFC, which equals -4 only after the cast to LONG. Questions
    // about other parts, such as the caption or a scroll bar, go to the system.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || library.createStd == nullptr ||
        library.lresult == nullptr || library.allocString == nullptr)
        return DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
    AccessibleText copy;  // made before anything needs releasing
    try {
        copy = text;
    } catch (...) {
        return DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);  // memory short: the system's
    }
    IAccessible* inner = nullptr;
    if (FAILED(library.createStd(control, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&inner))) ||
        inner == nullptr)
        return DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
    // The nothrow form returns null when memory is short, and the constructor has then not run.
    // The reference to `inner` therefore still belongs to this function and is released below.
    auto* described = new (std::nothrow) Described(inner, std::move(copy));
    if (described == nullptr) {
        inner->Release();
        return DefSubclassProc(control, WM_GETOBJECT, wParam, lParam);
    }
    // The result encodes the object for the asking process, named by wParam, and must be returned
    // from the window procedure unchanged. If the call fails, it holds no reference, so the
    // Release that follows deletes the wrapper and, through it, releases the system's object.
    const LRESULT result = library.lresult(kIidAccessible, wParam, static_cast<IAccessible*>(described));
    described->Release();  // LresultFromObject holds its own reference
    return result;
}

// `text` is the pointer that Describe stored with the subclass; it is read at each WM_GETOBJECT,
// so it must still be valid then.
LRESULT CALLBACK DescribedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR id, DWORD_PTR text)
{
    if (message == WM_GETOBJECT)
        return AnswerGetObject(control, wParam, lParam, *reinterpret_cast<const AccessibleText*>(text));
    // WM_NCDESTROY is the last message a window receives, and a subclass has to be removed before
    // its window is gone. The message is still passed on, so the control's own procedure can clean
    // up.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(control, &DescribedProc, id);
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// The procedure and the id 0 together identify the subclass. A second call for the same control
// therefore replaces the text pointer and does not stack another layer. It must run on the thread
// that owns the control, as SetWindowSubclass does not work across threads.
void Describe(HWND control, const AccessibleText* text)
{
    SetWindowSubclass(control, &DescribedProc, 0, reinterpret_cast<DWORD_PTR>(text));
}

void NotifyDescriptionChanged(HWND control)
{
    // The event carries no text: a listener has to ask for the description afterwards. Update the
    // AccessibleText before calling this, or the listener may read the old one.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace velmora::win32
