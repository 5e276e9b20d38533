# The Kalix lists and grids.
vestora_library(kalix_lists Kalix/lists DEPS kalix_controls kalix_core platform_vcl)
