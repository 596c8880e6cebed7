# Embedded data blocks (impulse response, fonts, icons, images).
# Filled in with the resources; an empty interface target until then.
add_library(ZelvorResources INTERFACE)
