/* A 32-bit Windows host as the library's users write them: it loads the
 * DLL, finds each function by its plain name, asks NUMPARAM for its count
 * through a __stdcall pointer, and calls it with that many writable
 * arguments. Every call goes through a small assembly probe that notes
 * the stack pointer before the arguments are pushed and after the call
 * returns: a function that removes its own arguments leaves it where it
 * was, while one that leaves them to the caller moves it by their size.
 * The probe is first shown to see that difference on a caller-cleans
 * function of its own.
 *
 *   stack_host DLL NAMES   (NAMES: one "NAME COUNT" a line)
 *
 * Run it in a scratch directory: functions that write files do so there. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

#if !defined(_M_IX86) && !defined(__i386__)
#error "the stack probe is 32-bit x86 code"
#endif

typedef const char *(__stdcall *Fn1)(char *);

/* Moves the stack pointer down by skew bytes (hosts keep it aligned to 4
 * bytes only, not 16), pushes args[n - 1] .. args[0], calls fn, stores
 * its answer in *answer, puts the stack pointer back and returns how far
 * the call had moved it (saved minus after, in bytes): 0 when the callee
 * removed its arguments. ebx, esi and edi are saved and restored, as the
 * caller expects of any function. */
int probe_call(void *fn, int n, char **args, const char **answer, int skew);
__asm__(
    ".text\n"
    ".globl _probe_call\n"
    "_probe_call:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 8(%ebp), %ebx\n"   /* fn */
    "  movl 12(%ebp), %ecx\n"  /* n */
    "  movl 16(%ebp), %edx\n"  /* args */
    "  andl $-16, %esp\n"
    "  subl 24(%ebp), %esp\n"  /* skew */
    "  movl %esp, %esi\n"      /* the stack pointer before the arguments */
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%edx,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *%ebx\n"
    "  movl %esp, %edi\n"      /* the stack pointer after the call */
    "  movl %esi, %esp\n"
    "  movl 20(%ebp), %ecx\n"
    "  movl %eax, (%ecx)\n"
    "  movl %esi, %eax\n"
    "  subl %edi, %eax\n"
    "  leal -12(%ebp), %esp\n" /* back to the saved registers */
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

/* A function that leaves its three arguments to the caller. */
static const char *__cdecl caller_cleans(char *a, char *b, char *c) {
  (void)b;
  (void)c;
  return a;
}

/* Each argument gets a block of this size: functions that write back
 * into an argument need more room than the text they were given. */
#define ROOM 512

/* The host's own box, called back by the library with the same
 * convention: it notes what it was shown and answers OK. */
static int boxes_shown;
static char box_seen[400];
static int __stdcall host_box(const char *caption, const char *text, int ok_cancel) {
  ++boxes_shown;
  snprintf(box_seen, sizeof box_seen, "%d %s: %s", ok_cancel, caption, text);
  return 1;
}
typedef void(__stdcall *SetBox)(int(__stdcall *)(const char *, const char *, int));

/* A sequence break in a run, answered by the host's box: the library
 * must call it, not its own, and go on after OK. */
static int host_box_answers(HMODULE dll, char **args) {
  SetBox set_box = (SetBox)(void *)GetProcAddress(dll, "korvel_set_message_box");
  void *scologr = (void *)GetProcAddress(dll, "SCOLOGR");
  const char *answer = NULL;
  const char *values[] = {"20", "21", "25"};
  int i, faults = 0;
  if (!set_box || !scologr) return 0; /* not built yet */
  set_box(host_box);
  for (i = 0; i < 3; ++i) {
    strcpy(args[0], values[i]);
    strcpy(args[1], "2");
    strcpy(args[2], "1");
    strcpy(args[3], "2");
    strcpy(args[4], "");
    if (probe_call(scologr, 5, args, &answer, 4) != 0) ++faults;
  }
  if (boxes_shown == 0 || !strstr(box_seen, "1 CANCEL TO ABORT, OR OK TO IGNORE: Record 25 skipped")) {
    fprintf(stderr, "the host's box was shown %d times, last \"%s\"\n", boxes_shown, box_seen);
    ++faults;
  }
  set_box(NULL);
  printf("the host's box answered %d sequence breaks\n", boxes_shown);
  return faults;
}

int main(int argc, char **argv) {
  static char blocks[5][ROOM];
  char *args[5];
  const char *answer = NULL;
  char line[256], name[64];
  int count, faults = 0, calls = 0, moved, i, skew;
  HMODULE dll;
  FILE *names;
  Fn1 numparam;

  if (argc != 3) {
    fprintf(stderr, "usage: stack_host DLL NAMES\n");
    return 2;
  }
  for (i = 0; i < 5; ++i) args[i] = blocks[i];

  strcpy(blocks[0], "probe");
  moved = probe_call((void *)caller_cleans, 3, args, &answer, 0);
  if (moved != 12 || answer != blocks[0]) {
    fprintf(stderr, "the probe does not see a caller-cleans call (moved %d)\n", moved);
    return 1;
  }

  dll = LoadLibraryA(argv[1]);
  if (!dll) {
    fprintf(stderr, "cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  numparam = (Fn1)(void *)GetProcAddress(dll, "NUMPARAM");
  names = fopen(argv[2], "r");
  if (!numparam || !names) {
    fprintf(stderr, "no NUMPARAM in %s, or no list %s\n", argv[1], argv[2]);
    return 1;
  }
  while (fgets(line, sizeof line, names)) {
    void *fn;
    const char *said;
    char asked[64];
    if (sscanf(line, "%63s %d", name, &count) != 2 || count < 0 || count > 5) continue;
    fn = (void *)GetProcAddress(dll, name);
    if (!fn) {
      fprintf(stderr, "%s: not exported\n", name);
      ++faults;
      continue;
    }
    /* The count as the host learns it, through an ordinary call. */
    for (i = 0; name[i]; ++i) asked[i] = (char)(name[i] | 0x20);
    asked[i] = 0;
    said = numparam(asked);
    if (!said || said[0] != '0' + count || said[1] || strcmp(asked, name) != 0) {
      fprintf(stderr, "%s: NUMPARAM answered \"%s\" and left \"%s\"\n", name,
              said ? said : "(null)", asked);
      ++faults;
    }
    /* Small numbers: no long wait, no box, files only here; the stack
     * at each of the four alignments a host may leave it in. */
    for (skew = 0; skew < 16; skew += 4) {
      for (i = 0; i < 5; ++i) {
        memset(blocks[i], 0, ROOM);
        strcpy(blocks[i], "1");
      }
      moved = probe_call(fn, count, args, &answer, skew);
      ++calls;
      if (moved != 0) {
        fprintf(stderr, "%s: the call moved the stack pointer by %d bytes\n", name, moved);
        ++faults;
      }
    }
  }
  fclose(names);
  faults += host_box_answers(dll, args);
  printf("%d export calls, %d faults\n", calls, faults);
  return faults || calls == 0 ? 1 : 0;
}
