# Libraries of the component issues, declared after the Kalix core.
vestora_library(kalix_controls Kalix/controls DEPS kalix_core platform_vcl)
