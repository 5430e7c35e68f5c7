#pragma once

#include "Pruefung.h"

#include <QCoreApplication>
#include <memory>

namespace kapsolin::pruefen {

// The application object the notification needs: a plain one for the session bus, one with
// widgets for the Windows tray.
std::unique_ptr<QCoreApplication> AnwendungFuerBenachrichtigung(int& argc, char** argv);

// Hands the notification to the freedesktop notification service on the session bus, on Windows
// to the tray. Without a session bus, a service or a tray, or when the service does not answer in
// time, nothing is sent and nothing is reported, since at login nobody would read it.
void BenachrichtigungSenden(const Benachrichtigung& nachricht);

} // namespace kapsolin::pruefen
