# Test executables of the component libraries.
vestora_tests(Kalix/controls kalix_controls)
