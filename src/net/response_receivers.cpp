/*
 * Defines the two static receiver pointers, null until a ReceiverRegistration sets them.
 */
#include "net/response_receivers.h"

namespace net {

GameScreenResponses* GameScreenResponses::data = nullptr;
DictionaryResponses* DictionaryResponses::data = nullptr;

}  // namespace net
