#pragma once

#include "Pruefung.h"

namespace kapsolin::pruefen {

// Hands the notification to the freedesktop notification service on the session bus. False when
// there is no session bus, no service, or the service did not answer in time; nothing is
// reported then, since at login nobody would read it.
bool BenachrichtigungSenden(const Benachrichtigung& nachricht);

} // namespace kapsolin::pruefen
