/*
 * Hands the component's message to the analytics gateway's static send.
 */
#include "game/analytics/SendEvent.h"

#include "game/analytics/AnalyticsSender.h"

void SendEvent::Send() { AnalyticsSender::SendEvent(_message); }
