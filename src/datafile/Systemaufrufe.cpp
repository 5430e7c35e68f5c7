#include "Systemaufrufe.h"

#include <utility>

namespace kapsolin {

namespace {

Systemaufrufe& Aktuell() {
    static Systemaufrufe aufrufe = EchteAufrufe();
    return aufrufe;
}

} // namespace

const Systemaufrufe& Aufrufe() {
    return Aktuell();
}

Systemaufrufe AufrufeSetzen(Systemaufrufe aufrufe) {
    std::swap(Aktuell(), aufrufe);
    return aufrufe;
}

} // namespace kapsolin
