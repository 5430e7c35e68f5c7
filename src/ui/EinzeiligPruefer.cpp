/*
 * Refuses an edit as soon as the resulting text contains a line-ending character; an empty text is
 * acceptable.
 */
#include "EinzeiligPruefer.h"

#include <algorithm>

QValidator::State EinzeiligPruefer::validate(QString& eingabe, int& /*position*/) const {
    const bool zeilenende = std::any_of(eingabe.cbegin(), eingabe.cend(), [](QChar zeichen) {
        return zeichen == u'\r' || zeichen == u'\n' || zeichen == u'\x1A';
    });
    return zeilenende ? Invalid : Acceptable;
}
