/*
 * Keeps a mutex-guarded queue of posted messages for the event loop to drain. Sent messages go
 * straight to one installed handler. Both kinds are stamped with timeGetTime when they are made.
 */
#include "platform/WinMessages.h"

#include <deque>
#include <mutex>

#include "platform/WinTime.h"
#include "platform/host/HostEvents.h"

namespace {

std::mutex s_queueLock;
std::deque<MSG> s_queue;
SendMessageHandlerFn s_pSendHandler = nullptr;

MSG MakeMsg(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hWnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = timeGetTime();
  return m;
}

}  // namespace

LRESULT PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m = MakeMsg(hWnd, msg, wParam, lParam);
  {
    std::lock_guard<std::mutex> lock(s_queueLock);
    s_queue.push_back(m);
  }
  // A failed wake-up loses nothing: the loop also looks at the queue each
  // time it runs.
  HostEvents_Wake();
  return 0;
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The handler is read once into a local, so one that is swapped during the call is not read
  // twice.
  SendMessageHandlerFn handler = s_pSendHandler;
  if (!handler) return SENDMESSAGE_NOT_HANDLED;
  return handler(MakeMsg(hWnd, msg, wParam, lParam)) ? 0 : SENDMESSAGE_NOT_HANDLED;
}

void SetSendMessageHandler(SendMessageHandlerFn handler) { s_pSendHandler = handler; }

BOOL TakePostedMessage(MSG* pMsg) {
  std::lock_guard<std::mutex> lock(s_queueLock);
  if (s_queue.empty()) return FALSE;
  // A null pMsg still removes the message, which discards it.
  if (pMsg) *pMsg = s_queue.front();
  s_queue.pop_front();
  return TRUE;
}

int CountPostedMessages() {
  std::lock_guard<std::mutex> lock(s_queueLock);
  return static_cast<int>(s_queue.size());
}

void ClearPostedMessages() {
  std::lock_guard<std::mutex> lock(s_queueLock);
  s_queue.clear();
}
