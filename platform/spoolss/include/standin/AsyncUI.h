// Test and tool control of the stand-in's print-UI host: how the user's desktop answers the
// asynchronous UI requests that drivers send on a notification channel. Not a platform API. The
// choice is kept in the registry of the system root, so another process of the same root sees it.
#pragma once

namespace standin {

enum class AsyncUIReply {
  RunEntryPoint = 0,     // run the request's entry point in the driver's library and send its answer
  ReplyOk = 1,           // answer OK without running anything
  ReplyCancel = 2,       // answer Cancel without running anything
  CloseWithoutData = 3,  // close the channel without a reply
  NoAnswer = 4,          // never answer: a desktop without a user
};

void SetAsyncUIReply(AsyncUIReply reply);
AsyncUIReply GetAsyncUIReply();

}  // namespace standin
