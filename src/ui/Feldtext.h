#pragma once

#include <string>

class QLineEdit;

// A field keeps the bytes it was given beside the text it shows, so that a value that is not
// UTF-8 (a name another editor wrote in Windows-1252) goes back to the file unchanged as long as
// nobody edits it; a QString alone would turn such bytes into U+FFFD.
void FeldSetzen(QLineEdit* feld, const std::string& bytes);

// The bytes given with the text shown now, or the UTF-8 of a text the user has changed.
std::string FeldText(const QLineEdit* feld);
