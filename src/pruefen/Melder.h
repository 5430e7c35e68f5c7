#pragma once

#include "Pruefung.h"

namespace kapsolin::pruefen {

// Hands the notification to the freedesktop notification service on the session bus. Without a
// session bus or a service, or when the service does not answer in time, nothing is sent and
// nothing is reported, since at login nobody would read it.
void BenachrichtigungSenden(const Benachrichtigung& nachricht);

} // namespace kapsolin::pruefen
