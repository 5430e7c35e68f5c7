#pragma once

#include "Datum.h"

#include <ostream>
#include <string>
#include <vector>

namespace kapsolin::pruefen {

// One run of kapsolin-pruefen. `argumente` are the command-line arguments after the program
// name, UTF-8; `standardPfad` is the data file read when no --datei is given. Reads the file,
// never writes it, and returns the exit status.
int Ausfuehren(const std::vector<std::string>& argumente, const Uhr& uhr,
               const std::string& standardPfad, std::ostream& aus, std::ostream& fehler);

// The application object a call needs: a plain QCoreApplication, a QGuiApplication for the PDF,
// or the one the notification needs.
enum class Anwendungsbedarf { Kern, Seite, Benachrichtigung };
Anwendungsbedarf AnwendungsbedarfFuer(const std::vector<std::string>& argumente);

} // namespace kapsolin::pruefen
