// Subclass chains: the window's procedure is replaced by one dispatcher that calls the chain; the
// position of each call in progress is kept per thread, so DefSubclassProc knows which procedure
// comes next even when messages nest. The chain goes when the window is destroyed
// (WM_NCDESTROY) or its last subclass is removed, and the window gets its procedure back.
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Messages reach a subclassed window through Dispatch, which starts CallFrom at index 0; each
// subclass procedure moves the walk one step on by calling DefSubclassProc. Chains() holds one
// chain per subclassed window, while t_calls is a per-thread stack of the index each running
// procedure continues at. RemoveWindowSubclass has to correct that stack whenever it shortens a
// chain.
struct Subclass {
  SUBCLASSPROC procedure;
  UINT_PTR id;
  DWORD_PTR referenceData;
};

struct Chain {
  // Newest first.
  std::vector<Subclass> subclasses;
  // Read from the window just before Dispatch replaces it; the walk ends here once the index
  // passes the last subclass.
  WNDPROC original;
};

std::map<HWND, Chain>& Chains() {
  static std::map<HWND, Chain> chains;
  return chains;
}

struct CallInProgress {
  HWND window;
  size_t next;
};
thread_local std::vector<CallInProgress> t_calls;

LRESULT CallFrom(HWND window, size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = Chains().find(window);
  // A procedure still running may ask for the next step after the chain was erased, so a missing
  // chain ends in the default procedure.
  if (found == Chains().end()) return DefWindowProcW(window, message, wParam, lParam);
  if (index >= found->second.subclasses.size()) {
    return CallWindowProcW(found->second.original, window, message, wParam, lParam);
  }
  // A copy, because the running procedure may add or remove subclasses and so move the vector's
  // elements.
  const Subclass subclass = found->second.subclasses[index];
  t_calls.push_back({window, index + 1});
  // Pops after the procedure has returned, so the stack again ends with the caller's own entry.
  struct Pop {
    ~Pop() { t_calls.pop_back(); }
  } pop;
  return subclass.procedure(window, message, wParam, lParam, subclass.id, subclass.referenceData);
}

LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallFrom(window, 0, message, wParam, lParam);
  // Erased after the walk, so the subclasses and the original procedure still receive
  // WM_NCDESTROY. Erasing by key does nothing if a procedure already removed the chain.
  if (message == WM_NCDESTROY) Chains().erase(window);
  return result;
}

// Procedure and id together identify a subclass: one procedure with ids 1 and 2 makes two entries.
std::vector<Subclass>::iterator FindSubclass(Chain& chain, SUBCLASSPROC procedure, UINT_PTR id) {
  return std::find_if(chain.subclasses.begin(), chain.subclasses.end(),
                      [&](const Subclass& subclass) { return subclass.procedure == procedure && subclass.id == id; });
}

}  // namespace

extern "C" {

BOOL WINAPI SetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR dwRefData) {
  if (!IsWindow(hWnd) || pfnSubclass == nullptr) return FALSE;
  auto found = Chains().find(hWnd);
  if (found == Chains().end()) {
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    found = Chains().emplace(hWnd, Chain{{}, original}).first;
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Dispatch));
  }
  auto existing = FindSubclass(found->second, pfnSubclass, uIdSubclass);
  if (existing != found->second.subclasses.end()) {
    existing->referenceData = dwRefData;
  } else {
    found->second.subclasses.insert(found->second.subclasses.begin(), {pfnSubclass, uIdSubclass, dwRefData});
  }
  return TRUE;
}

BOOL WINAPI GetWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass, DWORD_PTR* pdwRefData) {
  auto found = Chains().find(hWnd);
  if (found == Chains().end()) return FALSE;
  auto existing = FindSubclass(found->second, pfnSubclass, uIdSubclass);
  if (existing == found->second.subclasses.end()) return FALSE;
  if (pdwRefData != nullptr) *pdwRefData = existing->referenceData;
  return TRUE;
}

BOOL WINAPI RemoveWindowSubclass(HWND hWnd, SUBCLASSPROC pfnSubclass, UINT_PTR uIdSubclass) {
  auto found = Chains().find(hWnd);
  if (found == Chains().end()) return FALSE;
  auto existing = FindSubclass(found->second, pfnSubclass, uIdSubclass);
  if (existing == found->second.subclasses.end()) return FALSE;
  // Calls in progress past the removed one keep their place.
  const auto removed = static_cast<size_t>(existing - found->second.subclasses.begin());
  // With three subclasses, the one at index 1 runs with next 2. If it removes itself, next drops
  // to 1, where the former index 2 now stands; without this that one would be skipped.
  for (CallInProgress& call : t_calls) {
    if (call.window == hWnd && call.next > removed) --call.next;
  }
  found->second.subclasses.erase(existing);
  // If other code has since replaced Dispatch, the empty chain stays, because that code may still
  // forward to Dispatch, which then needs the original procedure.
  if (found->second.subclasses.empty() &&
      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == &Dispatch) {
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
    Chains().erase(found);
  }
  return TRUE;
}

LRESULT WINAPI DefSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Searched from the innermost call, passing over entries of other windows whose messages are
  // nested inside this one.
  for (auto call = t_calls.rbegin(); call != t_calls.rend(); ++call) {
    if (call->window == hWnd) return CallFrom(hWnd, call->next, uMsg, wParam, lParam);
  }
  auto found = Chains().find(hWnd);
  if (found == Chains().end()) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
  return CallWindowProcW(found->second.original, hWnd, uMsg, wParam, lParam);
}

}  // extern "C"
