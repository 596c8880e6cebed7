#pragma once

#include "aax/AaxLayer.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

/** The built AAX module, loaded once with dlopen and kept for the program's
    life, as a host keeps a module it scanned.
*/
class AaxModule
{
public:
    static AaxModule& get()
    {
        static AaxModule module;
        return module;
    }

    /** The export with this name, as `Function`; throws when it is missing. */
    template <typename Function>
    Function symbol (const char* name) const
    {
        if (auto* address = dlsym (handle, name))
            return reinterpret_cast<Function> (address);

        throw std::runtime_error (std::string ("missing export ") + name);
    }

    zelvor::aax::Result registerPlugin (zelvor::aax::Collection* collection) const
    {
        return symbol<zelvor::aax::exports::RegisterPlugin> ("ACFRegisterPlugin") (collection);
    }

    zelvor::aax::Result canUnloadNow() const
    {
        return symbol<zelvor::aax::exports::CanUnloadNow> ("ACFCanUnloadNow")();
    }

private:
    AaxModule()
        : handle (dlopen (ZELVOR_AAX_MODULE, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle == nullptr)
            throw std::runtime_error (std::string ("cannot load the module: ") + dlerror());
    }

    void* handle;
};
