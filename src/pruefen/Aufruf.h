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

// True when the call asks for the PDF, which needs a QGuiApplication in place of the
// QCoreApplication.
bool SeiteVerlangt(const std::vector<std::string>& argumente);

// True when the call asks for a notification, which may need an application object of its own.
bool BenachrichtigungVerlangt(const std::vector<std::string>& argumente);

} // namespace kapsolin::pruefen
