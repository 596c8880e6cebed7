#pragma once

#include "aax/AaxLayer.h"

namespace zelvor::aax
{
/** Describes the effect into the host's collection: one effect with its names,
    creation procedures and one component per supported (input, output) stem
    pair, then the package details. Builds one processor for the description
    and destroys it again. Throws when the host rejects part of the description.
*/
Result describeEffect (Collection& collection);

/** `describeEffect` as the host's registration call: an exception ends the
    registration with `result::exceptionCaught` and one line on the error stream.
*/
Result registerPlugin (Collection* collection);
} // namespace zelvor::aax
